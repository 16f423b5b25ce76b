#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class QJSEngine;
class QQmlEngine;
class QmlDocumentPreloader;

// Compiles the camera scan page on the engine's loader thread once something that opens it is
// shown (a scan field with its camera button), and keeps it compiled for the router's load: its
// first build would otherwise compile it and load the media libraries on the spot, stalling the
// window as it opens. One per engine, so a list of fields asks once.
class CameraPageWarmUp : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit CameraPageWarmUp(QQmlEngine& engine, QObject* parent = nullptr);

  // Starts compiling the page; later calls do nothing.
  Q_INVOKABLE void prepare();

  // QML's CameraPageWarmUp: one per engine, owned by the engine.
  static CameraPageWarmUp* create(QQmlEngine* qml, QJSEngine* js);

 private:
  QQmlEngine& engine_;
  QmlDocumentPreloader* preload_ = nullptr;
};
