#include "core/sse/sse_parser.h"

namespace {

// The size of `text` in UTF-8 bytes: every UTF-16 unit takes one to three bytes (a surrogate pair
// four for two).
qsizetype utf8Size(QStringView text) {
  qsizetype n = 0;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    n += u < 0x80 ? 1 : (u < 0x800 || QChar::isSurrogate(u)) ? 2 : 3;
  }
  return n;
}

// Whether `text` takes more than `limit` UTF-8 bytes, counted only where the length leaves it open.
bool exceeds(QStringView text, qsizetype limit) {
  if (text.size() > limit) return true;
  if (text.size() * 3 <= limit) return false;
  return utf8Size(text) > limit;
}

}  // namespace

SseParser::Fed SseParser::feed(QByteArrayView bytes) {
  Fed fed;
  const QString text = decoder_.decode(bytes);
  if (decoder_.hasError()) {
    fed.malformed = true;
    return fed;
  }
  qsizetype start = 0;
  bool tooLarge = false;
  auto endLine = [&](qsizetype end) {
    // A line that lies whole in this chunk is read where it is; only one begun in an earlier
    // chunk is put together first.
    QStringView line = QStringView(text).mid(start, end - start);
    if (!partialLine_.isEmpty()) {
      partialLine_ += line;
      line = partialLine_;
    }
    if (exceeds(line, kMaxBytes)) tooLarge = true;
    if (!tooLarge) {
      if (auto message = onLine(line)) fed.messages << std::move(*message);
      tooLarge = blockTooLarge();
    }
    partialLine_.clear();
    start = end + 1;
  };
  for (qsizetype i = 0; i < text.size() && !tooLarge; ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\n')) {
      if (skipLineFeed_) {
        // The LF of a CRLF whose CR already ended the line.
        skipLineFeed_ = false;
        start = i + 1;
        continue;
      }
      endLine(i);
    } else if (c == QLatin1Char('\r')) {
      endLine(i);
      skipLineFeed_ = true;
      continue;
    }
    skipLineFeed_ = false;
  }
  if (!tooLarge) {
    partialLine_ += QStringView(text).mid(start);
    tooLarge = exceeds(partialLine_, kMaxBytes);
  }
  if (tooLarge) {
    // What was read of the stream is given up with it; nothing of it is kept.
    reset();
    fed.malformed = true;
  }
  return fed;
}

std::optional<SseMessage> SseParser::onLine(QStringView line) {
  if (line.isEmpty()) {
    // A blank line ends the block; one without data is no event and keeps its name for the next.
    if (dataLines_.isEmpty()) return std::nullopt;
    SseMessage message{eventName_, dataLines_.join(QLatin1Char('\n'))};
    dataLines_.clear();
    blockBytes_ = 0;
    eventName_ = QStringLiteral("message");
    return message;
  }
  if (line.startsWith(QLatin1Char(':'))) return std::nullopt;  // a comment, e.g. a keep-alive

  const qsizetype colon = line.indexOf(QLatin1Char(':'));
  const QStringView field = colon < 0 ? line : line.left(colon);
  QStringView value = colon < 0 ? QStringView() : line.mid(colon + 1);
  if (value.startsWith(QLatin1Char(' '))) value = value.mid(1);

  if (field == QLatin1String("event")) {
    eventName_ = value.toString();
  } else if (field == QLatin1String("data")) {
    // The data's size in bytes, within the line cap's precision: the joining line feeds count.
    blockBytes_ += utf8Size(value) + (dataLines_.isEmpty() ? 0 : 1);
    dataLines_ << value.toString();
  }
  // Every other field ("id", "retry", ...) means nothing to this client.
  return std::nullopt;
}

void SseParser::reset() {
  decoder_.resetState();
  partialLine_.clear();
  skipLineFeed_ = false;
  eventName_ = QStringLiteral("message");
  dataLines_.clear();
  blockBytes_ = 0;
}
