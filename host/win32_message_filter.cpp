/*
 * Places the main window and themes its title bar once at construction. After that it watches only
 * the native messages of that window: a theme or colour change reapplies the title-bar theme and
 * redraws, and a font change reloads the fonts.
 */
#include "win32_message_filter.h"

#include <windows.h>
#include <QCoreApplication>
#include <QQuickWindow>

#include "view_controller.h"
#include "win32/title_bar_theme.h"
#include "win32/window_geometry.h"

Win32MessageFilter::Win32MessageFilter(QQuickWindow* view, ViewController* controller,
                                       QPoint origin, QSize size)
    : view_(view), controller_(controller) {
  // winId creates the native window if it does not exist yet, so the HWND is there before the
  // window is placed.
  const auto window = reinterpret_cast<HWND>(view->winId());
  win32::placeWindow(window, POINT{origin.x(), origin.y()}, SIZE{size.width(), size.height()});
  win32::applyTitleBarTheme(window);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

Win32MessageFilter::~Win32MessageFilter() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool Win32MessageFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  // view_ is a QPointer, so messages that arrive after the window is destroyed pass through
  // untouched.
  if (!view_ || eventType != "windows_generic_MSG") return false;
  const auto* msg = static_cast<const MSG*>(message);
  const auto window = reinterpret_cast<HWND>(view_->winId());
  if (msg->hwnd != window) return false;
  if (win32::isThemeChangeMessage(msg->message, msg->lParam)) {
    win32::applyTitleBarTheme(window);
    controller_->forceRedraw();
  } else if (msg->message == WM_FONTCHANGE) {
    controller_->reloadSystemFonts();
  }
  // Qt handles every message as well.
  return false;
}
