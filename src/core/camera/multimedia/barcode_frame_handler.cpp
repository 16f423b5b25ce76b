/*
 * Decodes camera frames on a thread of its own, one at a time. The handler queues a frame to the
 * reader on that thread and gets its codes back through a queued signal, which clears `busy_` and
 * passes on any codes found.
 */
#include "core/camera/multimedia/barcode_frame_handler.h"

#include <QVideoFrame>

#include "core/camera/multimedia/barcode_decoder.h"

// Lives on the reading thread.
class BarcodeFrameReader : public QObject {
  Q_OBJECT
 public:
  void read(const QVideoFrame& frame) { Q_EMIT done(barcode_decoder::decode(frame)); }
 Q_SIGNALS:
  void done(const QStringList& codes);
};

BarcodeFrameHandler::BarcodeFrameHandler(QObject* parent)
    : QObject(parent), reader_(new BarcodeFrameReader) {
  thread_.setObjectName(QStringLiteral("barcode reader"));
  reader_->moveToThread(&thread_);
  // When the thread ends, the reader is deleted by its own thread's event loop.
  connect(&thread_, &QThread::finished, reader_, &QObject::deleteLater);
  // Queued: the reader emits on its own thread.
  connect(reader_, &BarcodeFrameReader::done, this, &BarcodeFrameHandler::finished,
          Qt::QueuedConnection);
  thread_.start();
}

BarcodeFrameHandler::~BarcodeFrameHandler() {
  // Waits for the frame being decoded, if any, before the handler and thread go.
  thread_.quit();
  thread_.wait();
}

void BarcodeFrameHandler::handle(const QVideoFrame& frame) {
  // While a frame is being decoded, newer frames are dropped rather than queued, so decoding never
  // falls behind the preview.
  if (busy_ || !frame.isValid()) return;
  busy_ = true;
  BarcodeFrameReader* reader = reader_;
  // The frame is captured by value, so it stays valid until the reader runs.
  QMetaObject::invokeMethod(
      reader, [reader, frame] { reader->read(frame); }, Qt::QueuedConnection);
}

void BarcodeFrameHandler::finished(const QStringList& codes) {
  busy_ = false;
  // A frame with no codes emits nothing, so `detected` never carries an empty list.
  if (!codes.isEmpty()) Q_EMIT detected(codes);
}

#include "barcode_frame_handler.moc"
