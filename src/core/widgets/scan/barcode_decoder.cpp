/*
 * Turns a still image or a camera frame into a brightness-only view and hands it to ZXing, keeping
 * the text of each valid result. A frame whose first plane already holds brightness, or packed YUV
 * where every second byte does, is read in place while mapped. Other frames with a matching QImage
 * format are wrapped and converted to gray. Anything else goes through QVideoFrame::toImage.
 */
#include "core/widgets/scan/barcode_decoder.h"

#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QVideoFrame>

namespace {

// Results ZXing marks invalid are skipped; an empty list comes back when nothing was read.
QStringList read(const ZXing::ImageView& view) {
  // Every format; codes held at an angle and small ones in a large picture count too.
  const ZXing::DecodeHints hints =
      ZXing::DecodeHints().setTryHarder(true).setTryRotate(true).setTryDownscale(true);
  QStringList texts;
  for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
    if (!result.isValid()) continue;
    texts << QString::fromStdString(result.text());
  }
  return texts;
}

QStringList readGray(const QImage& image) {
  const QImage gray = image.format() == QImage::Format_Grayscale8
                          ? image
                          : image.convertToFormat(QImage::Format_Grayscale8);
  // A conversion that fails gives a null image, which reads as no codes.
  if (gray.isNull()) return {};
  // bytesPerLine is passed as the row stride, so padded rows are stepped over rather than read as
  // pixels.
  return read(ZXing::ImageView(gray.constBits(), gray.width(), gray.height(),
                               ZXing::ImageFormat::Lum, int(gray.bytesPerLine())));
}

// Formats whose first plane is the picture's brightness, one byte per pixel.
bool brightnessFirst(QVideoFrameFormat::PixelFormat format) {
  switch (format) {
    case QVideoFrameFormat::Format_Y8:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace barcode_decoder {

QStringList decode(const QImage& image) {
  return readGray(image);
}

QStringList decode(const QVideoFrame& source) {
  // Held by value because mapping needs a non-const frame.
  QVideoFrame frame = source;
  if (!frame.isValid()) return {};
  const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
  const QImage::Format imageFormat = QVideoFrameFormat::imageFormatFromPixelFormat(format);
  const bool packedYuv =
      format == QVideoFrameFormat::Format_YUYV || format == QVideoFrameFormat::Format_UYVY;
  if (!brightnessFirst(format) && !packedYuv && imageFormat == QImage::Format_Invalid)
    return readGray(frame.toImage());  // compressed or unusual: let Qt convert it
  // A frame that cannot be mapped gives no codes. Each branch below falls through to the unmap.
  if (!frame.map(QVideoFrame::ReadOnly)) return {};
  QStringList texts;
  const int width = frame.width();
  const int height = frame.height();
  if (brightnessFirst(format)) {
    texts = read(ZXing::ImageView(frame.bits(0), width, height, ZXing::ImageFormat::Lum,
                                  frame.bytesPerLine(0)));
  } else if (packedYuv) {
    // Y U Y V or U Y V Y: every second byte is a brightness.
    const uchar* first = frame.bits(0) + (format == QVideoFrameFormat::Format_UYVY ? 1 : 0);
    // A pixel stride of 2 steps over the chroma bytes. For UYVY the start moves one byte, so in U
    // Y V Y the brightness is read at offsets 1 and 3.
    texts = read(ZXing::ImageView(first, width, height, ZXing::ImageFormat::Lum,
                                  frame.bytesPerLine(0), 2));
  } else {
    // The QImage only wraps the mapped bytes, so it must be read before the unmap below.
    const QImage wrapped(frame.bits(0), width, height, frame.bytesPerLine(0), imageFormat);
    texts = readGray(wrapped);
  }
  frame.unmap();
  return texts;
}

}  // namespace barcode_decoder
