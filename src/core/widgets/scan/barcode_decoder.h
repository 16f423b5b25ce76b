#pragma once

#include <QStringList>

class QImage;
class QVideoFrame;

// Reads the barcodes and QR codes in one picture: their texts, in the order they were found
// (a code whose content is empty gives an empty text). Nothing when there is none.
namespace barcode_decoder {

QStringList decode(const QVideoFrame& frame);
QStringList decode(const QImage& image);

}  // namespace barcode_decoder
