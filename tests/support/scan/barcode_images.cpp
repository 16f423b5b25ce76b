/*
 * Makes inputs for scanner tests. barcodeImage encodes text with ZXing into a bit matrix, turns it
 * into a grayscale image and centres it on a white RGB32 canvas. videoFrame writes any image into
 * a mapped QVideoFrame in the requested layout: brightness comes from the gray image, and YUV
 * colour bytes are neutral.
 */
#include "support/scan/barcode_images.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <QPainter>
#include <cstring>

QImage barcodeImage(ZXing::BarcodeFormat format, const QString& text, QSize codeSize,
                    QSize canvas) {
  const ZXing::BitMatrix bits =
      ZXing::MultiFormatWriter(format)
          .setEncoding(ZXing::CharacterSet::UTF8)
          .setMargin(10)
          .encode(text.toStdString(), codeSize.width(), codeSize.height());
  const auto matrix = ZXing::ToMatrix<uint8_t>(bits);
  QImage code(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
  // The image is copied row by row because QImage scan lines are padded to four bytes while the
  // matrix rows are packed: a 401-wide matrix gets 404-byte lines.
  for (int y = 0; y < matrix.height(); ++y)
    std::memcpy(code.scanLine(y), matrix.data() + y * matrix.width(), matrix.width());
  QImage out(canvas, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  // Integer halves centre the code: 400x400 on 1280x720 lands at (440, 160).
  painter.drawImage((canvas.width() - code.width()) / 2, (canvas.height() - code.height()) / 2,
                    code);
  return out;
}

QVideoFrame videoFrame(const QImage& image, QVideoFrameFormat::PixelFormat pixelFormat) {
  const QSize size = image.size();
  QVideoFrame frame(QVideoFrameFormat(size, pixelFormat));
  // An invalid frame is returned when the frame cannot be mapped for writing.
  if (!frame.map(QVideoFrame::WriteOnly)) return {};
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  switch (pixelFormat) {
    case QVideoFrameFormat::Format_NV12:
      for (int y = 0; y < size.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), gray.constScanLine(y), size.width());
      // The second NV12 plane holds interleaved colour pairs at half height; 128 in every byte
      // means no colour, so the frame reads as gray.
      for (int y = 0; y < size.height() / 2; ++y)
        std::memset(frame.bits(1) + y * frame.bytesPerLine(1), 128, size.width());
      break;
    case QVideoFrameFormat::Format_YUYV:
      for (int y = 0; y < size.height(); ++y) {
        uchar* line = frame.bits(0) + y * frame.bytesPerLine(0);
        for (int x = 0; x < size.width(); ++x) {
          // YUYV alternates a brightness byte with a colour byte; every colour byte is the neutral
          // 128.
          line[2 * x] = gray.constScanLine(y)[x];
          line[2 * x + 1] = 128;
        }
      }
      break;
    case QVideoFrameFormat::Format_ARGB8888: {
      // Bytes A, R, G, B.
      const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
      for (int y = 0; y < size.height(); ++y) {
        uchar* line = frame.bits(0) + y * frame.bytesPerLine(0);
        for (int x = 0; x < size.width(); ++x) {
          // Pixels are read as QRgb words, so qRed and the like pick the right channel whatever
          // the byte order. Alpha is always 255.
          const QRgb c = reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[x];
          line[4 * x] = 255;
          line[4 * x + 1] = uchar(qRed(c));
          line[4 * x + 2] = uchar(qGreen(c));
          line[4 * x + 3] = uchar(qBlue(c));
        }
      }
      break;
    }
    default: {
      // Other formats are converted to their matching QImage format and copied row by row, since
      // the frame's line length may differ from the image's.
      const QImage::Format imageFormat = QVideoFrameFormat::imageFormatFromPixelFormat(pixelFormat);
      const QImage converted = image.convertToFormat(imageFormat);
      for (int y = 0; y < size.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), converted.constScanLine(y),
                    converted.bytesPerLine());
    }
  }
  frame.unmap();
  return frame;
}
