#pragma once

#include <QPointer>

#include "core/widgets/ui_steps.h"

class ModalRequests;
class PageNavigator;
class SheetBindings;

// The steps as the main window shows them: questions and sheets through the window's modal
// requests, pages through the page navigator (the router). A sheet name that nobody registered, or
// a window that has gone, ends the step at once without an answer.
class WindowUiSteps : public UiSteps {
 public:
  WindowUiSteps(ModalRequests* modals, PageNavigator* pages, const SheetBindings* sheets = nullptr);

  QCoro::Task<bool> confirm(ConfirmRequest request) override;
  QCoro::Task<QVariant> sheet(QString name, QString title, QObject* model) override;
  QCoro::Task<QVariant> pushForResult(QString location, QVariant extra) override;

 private:
  QPointer<ModalRequests> modals_;
  QPointer<PageNavigator> pages_;
  const SheetBindings* sheets_;
};
