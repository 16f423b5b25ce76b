#include "core/widgets/modal_requests.h"

#include <qcoro/qcorosignal.h>

#include "core/async/co_guard.h"
#include "l10n/s.h"

ModalRequests::ModalRequests(QObject* parent) : QObject(parent) {}

ModalRequests::~ModalRequests() {
  // Their awaiting callers resume with no answer.
  const QList<ModalRequest*> open = queue_;
  queue_.clear();
  for (ModalRequest* request : open) request->dismiss();
}

QCoro::Task<QVariant> ModalRequests::open(ModalRequest::Params params) {
  if (params.kind == ModalRequest::Kind::Confirm) {
    if (params.confirmText.isEmpty()) params.confirmText = S::of().confirm();
    if (params.cancelText.isEmpty()) params.cancelText = S::of().cancel();
  }
  // The request belongs to this step, not to the queue: its answer reaches the caller through a
  // queued call on the request, which must still exist then (also when the queue has gone).
  auto* request = new ModalRequest(std::move(params));
  connect(request, &ModalRequest::finished, this, [this, request] { ended(request); });
  queue_.append(request);
  if (queue_.size() == 1) Q_EMIT currentChanged();
  const QVariant result = co_await qCoro(request, &ModalRequest::finished);
  request->deleteLater();
  co_return result;
}

void ModalRequests::ended(ModalRequest* request) {
  const qsizetype at = queue_.indexOf(request);
  if (at < 0) return;
  queue_.removeAt(at);
  if (at == 0) Q_EMIT currentChanged();
}

QCoro::QmlTask ModalRequests::confirm(const QString& title, const QString& text,
                                      const QString& confirmText, const QString& cancelText) {
  ModalRequest::Params p;
  p.kind = ModalRequest::Kind::Confirm;
  p.title = title;
  p.text = text;
  p.confirmText = confirmText;
  p.cancelText = cancelText;
  return open(std::move(p));
}

QCoro::QmlTask ModalRequests::sheet(const QString& title, QQmlComponent* content,
                                    const QVariantMap& properties) {
  ModalRequest::Params p;
  p.kind = ModalRequest::Kind::Sheet;
  p.title = title;
  p.contentComponent = content;
  p.properties = properties;
  return open(std::move(p));
}
