#pragma once

#include <QObject>
#include <QStringList>

// Reads the codes in the live pictures of a camera preview. Made by the camera facility, so the
// pages never touch the pictures themselves.
class CodeReader : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Reads the frames that `videoSink` (the preview's QVideoSink) shows from now on; null stops.
  virtual void follow(QObject* videoSink) = 0;

 Q_SIGNALS:
  // The texts of the codes one frame held (never an empty list).
  void detected(const QStringList& codes);
};
