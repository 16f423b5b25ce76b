#pragma once

#include <QMetaType>
#include <QString>

// One event of the server's live stream.
struct SseMessage {
  // The value of the block's last "event" line, or "message" when it had none.
  QString event;
  // The values of the block's "data" lines, joined with a line feed.
  QString data;

  bool operator==(const SseMessage&) const = default;
};

Q_DECLARE_METATYPE(SseMessage)
