#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcoroqmltask.h>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>

#include "core/widgets/modal_request.h"

// The window's dialogs and sheets, one at a time: a request waits until the one on screen has
// ended. The root object owns the one queue of the window and its modal host draws `current`.
// C++ awaits `open`; QML calls `confirm` or `sheet` and reads the answer with `.then(...)`.
// Requests still open when the queue goes end without an answer, so nobody waits for good.
class ModalRequests : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The root object owns the window's modal requests")
  Q_PROPERTY(ModalRequest* current READ current NOTIFY currentChanged)

 public:
  explicit ModalRequests(QObject* parent = nullptr);
  ~ModalRequests() override;

  ModalRequest* current() const { return queue_.isEmpty() ? nullptr : queue_.first(); }
  int waiting() const { return queue_.isEmpty() ? 0 : int(queue_.size()) - 1; }

  // The request's answer once it has been shown and ended.
  QCoro::Task<QVariant> open(ModalRequest::Params params);

  // A question; answers true or false. Empty button texts take the catalog's.
  Q_INVOKABLE QCoro::QmlTask confirm(const QString& title, const QString& text,
                                     const QString& confirmText = {},
                                     const QString& cancelText = {});
  // A sheet of `content` (made with `properties`); answers what it closes with, null when
  // dismissed.
  Q_INVOKABLE QCoro::QmlTask sheet(const QString& title, QQmlComponent* content,
                                   const QVariantMap& properties = {});

 Q_SIGNALS:
  void currentChanged();

 private:
  void ended(ModalRequest* request);

  QList<ModalRequest*> queue_;
};
