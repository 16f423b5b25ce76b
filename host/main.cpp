#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include "app/app_entry.h"

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  QQmlApplicationEngine engine;
  app_entry::prepareEngine(engine);
  QObject::connect(
      &engine, &QQmlApplicationEngine::objectCreationFailed, &application,
      [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
  engine.load(app_entry::mainDocument());
  return application.exec();
}
