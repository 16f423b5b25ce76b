#pragma once

class PageNavigator;
class SnackBarQueue;
class UiSteps;

// What the code of a page may take from the main window without knowing the root object: its
// awaitable UI steps, its snack bars and its page navigator. The root object registers one in
// the registry next to itself (ERPApp::registerIn), so page bindings find it there.
class AppWindow {
 public:
  virtual ~AppWindow() = default;
  virtual UiSteps* uiSteps() = 0;
  virtual SnackBarQueue* snackBars() const = 0;
  virtual PageNavigator* pages() const = 0;
};
