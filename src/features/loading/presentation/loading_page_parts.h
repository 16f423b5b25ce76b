#pragma once

#include <QPointer>

#include "core/widgets/snack_bar_queue.h"

class LoadingRepository;
class ReturnRefreshNotifier;
class UiSteps;

// What the loading pages' controllers work with. The default is the registry's repository, the
// window's snack bars and questions, and the notifier that tells the list page beneath a changed
// list; tests give their own.
struct LoadingPageParts {
  LoadingRepository* repository = nullptr;
  QPointer<SnackBarQueue> snackBars;
  UiSteps* ui = nullptr;
  QPointer<ReturnRefreshNotifier> listChanged;

  static LoadingPageParts fromRegistry();
  // Takes the snack bar on screen away and shows `text`.
  void say(const QString& text, bool error) const;
  // The list page beneath reloads when it shows again.
  void markListChanged() const;
};
