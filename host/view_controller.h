#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSize>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "plugin_registrar.h"
#include "project_settings.h"

class QQmlApplicationEngine;

// The engine and its view for the host window: it owns the QML engine, starts the application's
// entry in it at the next turn of the event loop (so that the plugins registered right after it
// was made are in place) and exposes the view, the application's main window, once the
// application has built it. A failing entry ends the event loop with status 1.
class ViewController : public QObject {
  Q_OBJECT
 public:
  ViewController(ProjectSettings project, QSize size, QObject* parent = nullptr);
  // The engine goes first, then the application's run that its objects used.
  ~ViewController() override;

  QQmlApplicationEngine* engine() const { return engine_.get(); }
  // None until the application has built its main window.
  QQuickWindow* view() const { return view_; }

  // The registrar of the plugin `name`, made on its first request.
  PluginRegistrar& registrarFor(const QString& name);
  // The plugins' names in the order their registrars were first requested.
  QStringList pluginNames() const;

  // Runs `callback` once, when the engine's next frame is ready: for a view that is not shown
  // yet, when the application hands over its first frame; else after the view's next frame.
  void runAtNextFrame(std::function<void()> callback);
  // Asks the view for a new frame.
  void forceRedraw();
  // Lays the view's texts out again after the system's fonts changed.
  void reloadSystemFonts();

 Q_SIGNALS:
  // The application has built its main window (hidden); its first frame follows at once.
  void viewCreated(QQuickWindow* view);

 private:
  void startEntry();
  void takeFirstFrame(QQuickWindow* view);

  ProjectSettings project_;
  QSize size_;
  StartupEnvironment environment_ = StartupEnvironment::product();
  std::vector<std::unique_ptr<PluginRegistrar>> registrars_;
  std::unique_ptr<app_entry::Run> run_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QPointer<QQuickWindow> view_;
  std::deque<std::function<void()>> atFirstFrame_;
};
