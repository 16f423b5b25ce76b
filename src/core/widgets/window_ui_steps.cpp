/*
 * Maps each UI step onto the window's modal requests or page navigator. Both are held by QPointer,
 * so a step started after either has gone ends at once with false or a null result.
 */
#include "core/widgets/window_ui_steps.h"

#include "core/navigation/page_navigator.h"
#include "core/utilities/logger.h"
#include "core/widgets/modal_requests.h"
#include "core/widgets/sheet_bindings.h"

WindowUiSteps::WindowUiSteps(ModalRequests* modals, PageNavigator* pages,
                             const SheetBindings* sheets)
    : modals_(modals), pages_(pages), sheets_(sheets ? sheets : &SheetBindings::application()) {}

QCoro::Task<bool> WindowUiSteps::confirm(ConfirmRequest request) {
  if (!modals_) co_return false;
  ModalRequest::Params p;
  p.kind = ModalRequest::Kind::Confirm;
  p.title = std::move(request.title);
  p.text = std::move(request.text);
  p.confirmText = std::move(request.confirmText);
  p.cancelText = std::move(request.cancelText);
  const QVariant answer = co_await modals_->open(std::move(p));
  // Whatever the modal closes with is read as a bool, so a null answer counts as not confirmed.
  co_return answer.toBool();
}

QCoro::Task<QVariant> WindowUiSteps::sheet(QString name, QString title, QObject* model) {
  const QUrl content = sheets_->find(name);
  if (!modals_ || content.isEmpty()) {
    // An unregistered name is reported through fatal. A missing modals object alone just returns
    // null.
    if (content.isEmpty()) fatal(QStringLiteral("no sheet is registered as \"%1\"").arg(name));
    co_return QVariant();
  }
  ModalRequest::Params p;
  p.kind = ModalRequest::Kind::Sheet;
  p.title = std::move(title);
  p.contentSource = content;
  p.model = model;
  co_return co_await modals_->open(std::move(p));
}

QCoro::Task<QVariant> WindowUiSteps::pushForResult(QString location, QVariant extra) {
  if (!pages_) co_return QVariant();
  co_return co_await pages_->pushForResult(std::move(location), std::move(extra));
}
