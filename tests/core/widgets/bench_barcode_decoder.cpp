// Prints what reading one 1280×720 camera frame (NV12, the usual camera layout) costs on the
// reading thread: with a QR code, with a Code 128 and with no code at all (the common case while
// the user aims).

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/camera/multimedia/barcode_decoder.h"
#include "support/scan/barcode_images.h"

namespace {

void measure(const char* what, const QVideoFrame& frame, int rounds) {
  std::vector<double> ms;
  QStringList texts;
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer timer;
    timer.start();
    texts = barcode_decoder::decode(frame);
    ms.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-28s median %7.2f ms  min %7.2f ms  max %7.2f ms  (%s)\n", what, ms[ms.size() / 2],
              ms.front(), ms.back(), qPrintable(texts.join(u',')));
}

}  // namespace

int main() {
  const int rounds = 30;
  const auto nv12 = QVideoFrameFormat::Format_NV12;
  measure(
      "QR (360 px), 1280x720",
      videoFrame(barcodeImage(ZXing::BarcodeFormat::QRCode, "PK/2024/000117", {360, 360}), nv12),
      rounds);
  measure("Code 128 (600 px), 1280x720",
          videoFrame(barcodeImage(ZXing::BarcodeFormat::Code128, "SKU-00042-xl", {600, 160}), nv12),
          rounds);
  QImage blank(1280, 720, QImage::Format_RGB32);
  blank.fill(Qt::lightGray);
  measure("no code, 1280x720", videoFrame(blank, nv12), rounds);
  return 0;
}
