#pragma once

#include <QMetaObject>

#include "core/camera/code_reader.h"
#include "core/camera/multimedia/barcode_frame_handler.h"

// Reads the codes in the frames of a Qt Multimedia video sink, on the reading thread of its
// BarcodeFrameHandler (frames that arrive during a read are dropped).
class QtCodeReader : public CodeReader {
  Q_OBJECT

 public:
  QtCodeReader();
  ~QtCodeReader() override;

  void follow(QObject* videoSink) override;

 private:
  BarcodeFrameHandler frames_;
  QMetaObject::Connection connection_;
};
