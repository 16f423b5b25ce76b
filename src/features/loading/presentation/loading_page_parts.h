#pragma once

#include <QPointer>

#include "core/navigation/return_refresh_notifier.h"

#include "core/themes/theme_controller.h"

class LoadingRepository;
class UiSteps;

// What the loading pages' controllers work with, handed over by their bindings: the repository,
// the window's questions, the notifier that tells the list page beneath a changed list and the
// theme on screen, whose colours some statuses take.
struct LoadingPageParts {
  LoadingRepository* repository = nullptr;
  UiSteps* ui = nullptr;
  QPointer<ReturnRefreshNotifier> listChanged;
  QPointer<ThemeController> theme;

  // The list page beneath reloads when it shows again.
  void markListChanged() const {
    if (listChanged) listChanged->fire();
  }
};
