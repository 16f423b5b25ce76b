/*
 * Owns the QML engine and starts the application's entry from a queued call, giving it the shared
 * environment and a firstFrame callback that records the main window. Work asked for before the
 * window exists waits in atFirstFrame_ and runs after viewCreated; later work waits for the
 * window's next swapped frame.
 */
#include "view_controller.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "core/utilities/console.h"

ViewController::ViewController(ProjectSettings project, QSize size, QObject* parent)
    : QObject(parent),
      project_(std::move(project)),
      size_(size),
      engine_(std::make_unique<QQmlApplicationEngine>()) {
  QMetaObject::invokeMethod(this, &ViewController::startEntry, Qt::QueuedConnection);
}

ViewController::~ViewController() {
  engine_.reset();
  run_.reset();
}

PluginRegistrar& ViewController::registrarFor(const QString& name) {
  for (const auto& registrar : registrars_) {
    if (registrar->name() == name) return *registrar;
  }
  // Every registrar refers to environment_, so what plugins register there is read when startEntry
  // copies it into the launch.
  registrars_.push_back(std::make_unique<PluginRegistrar>(name, environment_));
  return *registrars_.back();
}

QStringList ViewController::pluginNames() const {
  QStringList names;
  for (const auto& registrar : registrars_) names << registrar->name();
  return names;
}

void ViewController::runAtNextFrame(std::function<void()> callback) {
  // Without an exposed view the callback is queued in atFirstFrame_, which takeFirstFrame drains.
  if (!view_ || !view_->isExposed()) {
    atFirstFrame_.push_back(std::move(callback));
    return;
  }
  // Frames may be presented on the render thread: the callback runs here, once.
  auto pending = std::make_shared<std::function<void()>>(std::move(callback));
  // The lambda holds its own connection so that it can disconnect itself; the exchange empties
  // pending, so a second emission that arrives before the disconnect runs nothing.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = connect(view_, &QQuickWindow::frameSwapped, this, [pending, connection] {
    disconnect(*connection);
    if (auto run = std::exchange(*pending, nullptr)) run();
  });
  view_->update();
}

void ViewController::forceRedraw() {
  if (view_) view_->update();
}

void ViewController::reloadSystemFonts() {
  // Qt reads the system's font list again by itself; a change of the application font makes
  // every text resolve its font anew and lay itself out.
  const QFont font = QGuiApplication::font();
  // Flipping kerning gives a font that differs from the current one, so setting it and then the
  // original again counts as two real changes.
  QFont changed(font);
  changed.setKerning(!font.kerning());
  QGuiApplication::setFont(changed);
  QGuiApplication::setFont(font);
  forceRedraw();
}

void ViewController::startEntry() {
  app_entry::Launch launch;
  launch.arguments = project_.entryArguments;
  launch.environment = environment_;
  launch.firstFrame = [self = QPointer(this)](QQuickWindow* view) {
    if (self) self->takeFirstFrame(view);
  };
  try {
    run_ = project_.entryPoint(*engine_, std::move(launch));
  } catch (const std::exception& e) {
    printLine(
        QStringLiteral("The application could not start: %1").arg(QString::fromUtf8(e.what())));
    QCoreApplication::exit(1);
  } catch (...) {
    printLine(QStringLiteral("The application could not start."));
    QCoreApplication::exit(1);
  }
}

void ViewController::takeFirstFrame(QQuickWindow* view) {
  view_ = view;
  if (!view) {
    printLine(QStringLiteral("The application has no window to show."));
    QCoreApplication::exit(1);
    return;
  }
  // Sized before viewCreated and the waiting callbacks run, so they all see the host's size.
  view->resize(size_);
  Q_EMIT viewCreated(view);
  // Taken out first, so callbacks added while these run land in a fresh list rather than the one
  // being walked.
  auto callbacks = std::exchange(atFirstFrame_, {});
  for (auto& callback : callbacks) callback();
}
