#pragma once

#include <QObject>
#include <QStringList>
#include <QThread>

class QVideoFrame;
class BarcodeFrameReader;

// Reads the camera's frames for codes on a thread of its own, one frame at a time: a frame that
// arrives while another is being read is dropped, so a slow read never piles frames up. What a
// frame held comes back on the owner's thread through `detected`.
class BarcodeFrameHandler : public QObject {
  Q_OBJECT

 public:
  explicit BarcodeFrameHandler(QObject* parent = nullptr);
  // Waits for a read that runs.
  ~BarcodeFrameHandler() override;

  // Hands the frame to the reader, or drops it while a read runs.
  void handle(const QVideoFrame& frame);
  bool busy() const { return busy_; }

 Q_SIGNALS:
  // The texts of the codes one frame held, in the reader's order (never an empty list).
  void detected(const QStringList& codes);

 private:
  void finished(const QStringList& codes);

  QThread thread_;
  BarcodeFrameReader* reader_;
  bool busy_ = false;
};
