#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <functional>

class QQmlEngine;
class QJSEngine;

// What a page that fails to build is replaced by. The view that builds pages hands the failure's
// details to `failed` and shows the CustomErrorWidget with the text it answers. Start-up installs
// the hook that prints the details and reports them; without it the details are only answered.
class ErrorPlaceholder : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // Gets the failure's details, answers the message the placeholder shows.
  using Hook = std::function<QString(const QString& details)>;
  static void install(Hook hook);

  Q_INVOKABLE QString failed(const QString& details) const;

  static ErrorPlaceholder* create(QQmlEngine* qml, QJSEngine* js);
};
