#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

#include "core/sse/sse_message.h"

// Turns the bytes of an event stream into events as they arrive. Bytes are decoded as UTF-8 with
// state kept between chunks (a character split across two network reads is fine), cut into lines
// at LF, CR or CRLF (also when the CR ends one chunk and the LF starts the next), and each blank
// line ends a block.
class SseParser {
 public:
  struct Fed {
    QList<SseMessage> messages;
    // The bytes were not valid UTF-8, or a line or a block grew past kMaxBytes: the stream is
    // broken and must be given up.
    bool malformed = false;
  };

  // The largest line, and the largest block's data, that a stream may send (in UTF-8 bytes). A
  // server that never ends its line must not grow the client without bound.
  static constexpr qsizetype kMaxBytes = 1024 * 1024;

  // Decodes one chunk and gives the events whose blocks it completed. A malformed chunk gives
  // no events.
  Fed feed(QByteArrayView bytes);

  // One complete line (without its line break): a field, a comment, or the blank line that ends a
  // block. Gives the event when the line completed one.
  std::optional<SseMessage> onLine(QStringView line);
  // The block being read holds more data than kMaxBytes.
  bool blockTooLarge() const { return blockBytes_ > kMaxBytes; }

  // Forgets everything of the stream read so far: undecoded bytes, the unfinished line and the
  // block being read. A block cut off by the end of its connection is never delivered, and never
  // mixed into the first block of the next connection.
  void reset();

 private:
  QStringDecoder decoder_{QStringDecoder::Utf8};
  QString partialLine_;
  bool skipLineFeed_ = false;
  QString eventName_ = QStringLiteral("message");
  QStringList dataLines_;
  qsizetype blockBytes_ = 0;
};
