#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class QQmlEngine;
class QJSEngine;

// What a page that fails to build is replaced by. The view that builds pages hands the failure's
// details to `failed` and shows the CustomErrorWidget with the text it answers: the registry's
// Diagnostics write and report the details; without them the details are only answered.
class ErrorPlaceholder : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  Q_INVOKABLE QString failed(const QString& details) const;

  static ErrorPlaceholder* create(QQmlEngine* qml, QJSEngine* js);
};
