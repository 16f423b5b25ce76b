#include "app/app_entry.h"

#include <QQmlEngine>

void app_entry::prepareEngine(QQmlEngine& engine) {
  engine.addImportPath(QStringLiteral("qrc:/"));
}

QUrl app_entry::mainDocument() {
  return QUrl(QStringLiteral("qrc:/Tarvolt/app/Main.qml"));
}
