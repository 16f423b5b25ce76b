#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <memory>

#include "project_settings.h"

class QQuickWindow;
class ViewController;

// The program's main window: the view of the engine that runs the application. Opening it makes
// the engine, registers the host's plugins and, once the application has built its window,
// gives that window the host's title and place; the window stays hidden until the engine's first
// frame and then shows. Origin and size are logical pixels: Qt scales them to the screen.
class HostWindow : public QObject {
  Q_OBJECT
 public:
  explicit HostWindow(ProjectSettings project, QObject* parent = nullptr);
  ~HostWindow() override;

  // False when the engine cannot be made.
  bool open(const QString& title, QPoint origin, QSize size);
  // When set, closing the shown window ends the event loop with status 0.
  void setEndLoopOnClose(bool end) { endLoopOnClose_ = end; }

  ViewController* controller() const { return controller_.get(); }
  // None until the application has built its window.
  QQuickWindow* window() const;

 Q_SIGNALS:
  // The window has shown for the first time.
  void revealed();

 private:
  void placeView(QQuickWindow* view);
  // Shows the window; answers whether it was visible before.
  bool showNormal();
  void tearDown();

  ProjectSettings project_;
  QString title_;
  QPoint origin_;
  QSize size_;
  bool endLoopOnClose_ = false;
  bool shown_ = false;
  std::unique_ptr<ViewController> controller_;
  std::unique_ptr<QObject> messageFilter_;
};
