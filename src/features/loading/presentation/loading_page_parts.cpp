#include "features/loading/presentation/loading_page_parts.h"

#include "app/erp_app.h"
#include "core/navigation/return_refresh_notifier.h"
#include "core/registry/service_registry.h"
#include "features/loading/domain/loading_repository.h"

LoadingPageParts LoadingPageParts::fromRegistry() {
  ServiceRegistry& registry = ServiceRegistry::current();
  LoadingPageParts parts;
  parts.repository = registry.find<LoadingRepository>();
  if (ERPApp* app = registry.find<ERPApp>()) {
    parts.snackBars = app->snackBars();
    parts.ui = app->uiSteps();
  }
  parts.listChanged = registry.find<ReturnRefreshNotifier>();
  return parts;
}

void LoadingPageParts::say(const QString& text, bool error) const {
  if (!snackBars || text.isEmpty()) return;
  snackBars->hideCurrent();
  snackBars->showMessage(text, error ? SnackBarQueue::Kind::Error : SnackBarQueue::Kind::Success);
}

void LoadingPageParts::markListChanged() const {
  if (listChanged) listChanged->fire();
}
