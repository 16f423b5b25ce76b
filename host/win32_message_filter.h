#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <QPointer>
#include <QSize>

class QQuickWindow;
class ViewController;

// Windows only: the main window's title bar follows the system's light or dark app theme (also
// when the user switches it while the program runs), and a change of the system's fonts reaches
// the engine. Places the window at the host's origin and size scaled by its monitor's DPI.
class Win32MessageFilter final : public QAbstractNativeEventFilter {
 public:
  Win32MessageFilter(QQuickWindow* view, ViewController* controller, QPoint origin, QSize size);
  ~Win32MessageFilter() override;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QQuickWindow> view_;
  ViewController* controller_;
};
