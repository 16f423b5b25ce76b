/*
 * Gathers the loading pages' collaborators from the current service registry and offers two
 * helpers over them: snack-bar messages and a list-changed notice. The snack-bar and question
 * parts stay null when no AppWindow is registered.
 */
#include "features/loading/presentation/loading_page_parts.h"

#include "core/navigation/return_refresh_notifier.h"
#include "core/registry/service_registry.h"
#include "core/widgets/app_window.h"
#include "core/widgets/snack_bar_queue.h"
#include "core/widgets/ui_steps.h"
#include "features/loading/domain/loading_repository.h"

LoadingPageParts LoadingPageParts::fromRegistry() {
  ServiceRegistry& registry = ServiceRegistry::current();
  LoadingPageParts parts;
  parts.repository = registry.find<LoadingRepository>();
  if (AppWindow* app = registry.find<AppWindow>()) {
    parts.snackBars = app->snackBars();
    parts.ui = app->uiSteps();
  }
  parts.listChanged = registry.find<ReturnRefreshNotifier>();
  return parts;
}

void LoadingPageParts::say(const QString& text, bool error) const {
  // Nothing shows without a snack-bar queue or with empty text. Otherwise the current bar is
  // hidden before the new one is shown.
  if (!snackBars || text.isEmpty()) return;
  snackBars->hideCurrent();
  snackBars->showMessage(text, error ? SnackBarQueue::Kind::Error : SnackBarQueue::Kind::Success);
}

void LoadingPageParts::markListChanged() const {
  // Does nothing when no notifier was registered or it has since been destroyed.
  if (listChanged) listChanged->fire();
}
