#pragma once

#include <QStringList>

class QVideoFrame;

// Reads a barcode or QR code in one picture: the texts found (at most one; a code whose content
// is empty gives an empty text), nothing when there is none.
namespace barcode_decoder {

QStringList decode(const QVideoFrame& frame);

}  // namespace barcode_decoder
