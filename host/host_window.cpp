/*
 * Owns the ViewController that holds the engine and its view, and places and shows that view. open
 * builds the controller and registers the plugins. placeView styles the window once the engine
 * reports it, and the first frame's callback shows it. shown_ ties both the close-ends-loop rule
 * and the revealed signal to the first showing.
 */
#include "host_window.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "host_plugins.h"
#include "view_controller.h"

#ifdef Q_OS_WIN
#include "win32_message_filter.h"
#endif

HostWindow::HostWindow(ProjectSettings project, QObject* parent)
    : QObject(parent), project_(std::move(project)) {}

HostWindow::~HostWindow() {
  tearDown();
}

bool HostWindow::open(const QString& title, QPoint origin, QSize size) {
  // Opening again first drops the previous controller and view.
  tearDown();
  title_ = title;
  origin_ = origin;
  size_ = size;
  controller_ = std::make_unique<ViewController>(project_, size);
  if (!controller_->engine()) {
    controller_.reset();
    return false;
  }
  registerHostPlugins(*controller_);
  connect(controller_.get(), &ViewController::viewCreated, this, &HostWindow::placeView);
  controller_->runAtNextFrame([this] { showNormal(); });
  return true;
}

QQuickWindow* HostWindow::window() const {
  return controller_ ? controller_->view() : nullptr;
}

void HostWindow::placeView(QQuickWindow* view) {
  view->setTitle(title_);
  view->setGeometry(QRect(origin_, size_));
#ifdef Q_OS_WIN
  messageFilter_ = std::make_unique<Win32MessageFilter>(view, controller_.get(), origin_, size_);
#endif
  // A window of ours that hides after it has shown was closed.
  connect(view, &QWindow::visibleChanged, this, [this](bool visible) {
    // A hide before the first show does not end the loop.
    if (!visible && shown_ && endLoopOnClose_) QCoreApplication::exit(0);
  });
}

bool HostWindow::showNormal() {
  QQuickWindow* view = window();
  if (!view) return false;
  const bool wasVisible = view->isVisible();
  view->showNormal();
  if (!shown_) {
    shown_ = true;
    Q_EMIT revealed();
  }
  return wasVisible;
}

void HostWindow::tearDown() {
  // The view belongs to the engine: releasing the controller shuts both down.
  shown_ = false;
  // The filter is made with the view and the controller, so it goes before them.
  messageFilter_.reset();
  controller_.reset();
}
