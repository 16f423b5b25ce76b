/*
 * Feeds every frame of the followed video sink to a BarcodeFrameHandler and forwards the handler's
 * detected codes as this reader's own detected signal.
 */
#include "core/camera/multimedia/qt_code_reader.h"

#include <QVideoFrame>
#include <QVideoSink>

QtCodeReader::QtCodeReader() {
  connect(&frames_, &BarcodeFrameHandler::detected, this, &CodeReader::detected);
}

QtCodeReader::~QtCodeReader() {
  disconnect(connection_);
}

void QtCodeReader::follow(QObject* videoSink) {
  // The previous connection is dropped first, so at most one sink is followed; an argument that is
  // no QVideoSink leaves none.
  disconnect(connection_);
  auto* sink = qobject_cast<QVideoSink*>(videoSink);
  if (!sink) return;
  connection_ = connect(sink, &QVideoSink::videoFrameChanged, &frames_,
                        [this](const QVideoFrame& frame) { frames_.handle(frame); });
}
