#include "app/app_entry.h"

#include <qcoro/qcoroqml.h>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>

#include "app_main.h"
#include "core/async/detached.h"
#include "core/registry/service_registry.h"
#include "core/utilities/console.h"
#include "core/utilities/logger.h"
#include "style/tarvolt_style.h"

namespace {

bool hasDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Shows why start-up failed and ends the program with status 1 (once the window is closed, when
// there is one).
void showStartupFailure(QQmlEngine& engine, const QString& message) {
  printLine(message);
  if (!hasDisplay()) {
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    return;
  }
  QQmlComponent component(&engine);
  component.setData(
      "import QtQuick\n"
      "Window {\n"
      "  required property string message\n"
      "  width: 640; height: 240; visible: true; title: \"Tarvolt WMS\"\n"
      "  Text { anchors.fill: parent; anchors.margins: 24; text: parent.message;\n"
      "         textFormat: Text.PlainText; wrapMode: Text.Wrap; font.pixelSize: 15 }\n"
      "}\n",
      QUrl(QStringLiteral("qrc:/startup_failure.qml")));
  QObject* window = component.createWithInitialProperties({{QStringLiteral("message"), message}});
  if (!window) {
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    return;
  }
  window->setParent(&engine);
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp,
                   [] { QCoreApplication::exit(1); });
}

QCoro::Task<void> start(QQmlApplicationEngine* engine) {
  try {
    co_await app_main::main(engine, StartupEnvironment::product());
  } catch (...) {
    showStartupFailure(*engine, currentExceptionText());
  }
}

}  // namespace

void app_entry::prepareEngine(QQmlEngine& engine) {
  engine.addImportPath(QStringLiteral("qrc:/"));
  QCoro::Qml::registerTypes();
  tarvolt_style::install(engine);
}

QUrl app_entry::mainDocument() {
  return QUrl(QStringLiteral("qrc:/Tarvolt/app/Main.qml"));
}

int app_entry::exec(QGuiApplication& application) {
  installLogOutput();
  // The registry goes before the application object, newest instance first.
  ServiceRegistry registry;
  ServiceRegistry* previous = ServiceRegistry::setCurrent(&registry);
  int status = 0;
  {
    QQmlApplicationEngine engine;
    prepareEngine(engine);
    detached(start(&engine), QStringLiteral("start-up"));
    status = application.exec();
  }
  ServiceRegistry::setCurrent(previous);
  return status;
}
