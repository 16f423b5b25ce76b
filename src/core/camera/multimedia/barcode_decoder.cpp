#include "core/camera/multimedia/barcode_decoder.h"

#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QVideoFrame>

namespace {

QStringList read(const ZXing::ImageView& view) {
  // Every format; codes held at an angle and small ones in a large picture count too. One code
  // per picture: the packaged ZXing 1.4 aborts the process (a failed assertion) when it compares
  // two linear codes that it found at different picture sizes, which it does only while
  // collecting more than one.
  const ZXing::DecodeHints hints = ZXing::DecodeHints()
                                       .setTryHarder(true)
                                       .setTryRotate(true)
                                       .setTryDownscale(true)
                                       .setMaxNumberOfSymbols(1);
  QStringList texts;
  for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
    if (!result.isValid()) continue;
    texts << QString::fromStdString(result.text());
  }
  return texts;
}

QStringList readGray(const QImage& image) {
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  if (gray.isNull()) return {};
  return read(ZXing::ImageView(gray.constBits(), gray.width(), gray.height(),
                               ZXing::ImageFormat::Lum, int(gray.bytesPerLine())));
}

// Where a frame's brightness lies in its first plane: the byte it starts at and the bytes from
// one pixel to the next (a colour format reads as its colours). None for formats read otherwise.
struct Layout {
  ZXing::ImageFormat format = ZXing::ImageFormat::None;
  int offset = 0;
  int pixStride = 0;
};

Layout layoutOf(QVideoFrameFormat::PixelFormat format) {
  using F = QVideoFrameFormat;
  using Z = ZXing::ImageFormat;
  switch (format) {
    // Planar and semi-planar: the first plane is the brightness, one byte a pixel.
    case F::Format_Y8:
    case F::Format_NV12:
    case F::Format_NV21:
    case F::Format_YUV420P:
    case F::Format_YUV422P:
    case F::Format_YV12:
    case F::Format_IMC1:
    case F::Format_IMC2:
    case F::Format_IMC3:
    case F::Format_IMC4:
      return {Z::Lum, 0, 1};
    // Sixteen bits a brightness, little-endian: its high byte.
    case F::Format_Y16:
    case F::Format_P010:
    case F::Format_P016:
      return {Z::Lum, 1, 2};
    case F::Format_YUYV:
      return {Z::Lum, 0, 2};
    case F::Format_UYVY:
      return {Z::Lum, 1, 2};
    case F::Format_AYUV:
    case F::Format_AYUV_Premultiplied:
      return {Z::Lum, 1, 4};
    // Four bytes a pixel, named in their order in memory.
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
    case F::Format_XRGB8888:
      return {Z::XRGB, 0, 0};
    case F::Format_BGRA8888:
    case F::Format_BGRA8888_Premultiplied:
    case F::Format_BGRX8888:
      return {Z::BGRX, 0, 0};
    case F::Format_ABGR8888:
    case F::Format_XBGR8888:
      return {Z::XBGR, 0, 0};
    case F::Format_RGBA8888:
    case F::Format_RGBX8888:
      return {Z::RGBX, 0, 0};
    default:
      return {};
  }
}

}  // namespace

namespace barcode_decoder {

// Reads the mapped bytes only: converting a frame with Qt (QVideoFrame::toImage) may need the
// GPU, which this thread must not touch.
QStringList decode(const QVideoFrame& source) {
  QVideoFrame frame = source;
  if (!frame.isValid() || !frame.map(QVideoFrame::ReadOnly)) return {};
  QStringList texts;
  const Layout layout = layoutOf(frame.pixelFormat());
  if (layout.format != ZXing::ImageFormat::None) {
    texts = read(ZXing::ImageView(frame.bits(0) + layout.offset, frame.width(), frame.height(),
                                  layout.format, frame.bytesPerLine(0), layout.pixStride));
  } else if (frame.pixelFormat() == QVideoFrameFormat::Format_Jpeg) {
    texts = readGray(QImage::fromData(frame.bits(0), frame.mappedBytes(0)));
  }
  frame.unmap();
  return texts;
}

}  // namespace barcode_decoder
