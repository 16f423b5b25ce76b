/*
 * Holds the signed-in worker's queue notices and the reader. `show` and `setReader` emit `changed`
 * only on a real change, and `warnings` renders each notice for the current reader.
 */
#include "app/shell/outbox_refusals.h"

void OutboxRefusals::show(const QList<OutboxNotice>& notices) {
  if (notices == notices_) return;
  notices_ = notices;
  Q_EMIT changed();
}

void OutboxRefusals::setReader(std::optional<qint64> reader) {
  if (reader == reader_) return;
  reader_ = reader;
  Q_EMIT changed();
}

void OutboxRefusals::dismiss(int index) {
  // Seen only by a worker who signed in.
  if (index < 0 || index >= notices_.size() || !reader_) return;
  // The notice is removed before both signals, so their receivers see the list without it.
  const QString about = notices_.takeAt(index).about;
  Q_EMIT changed();
  Q_EMIT acknowledged(about);
}

QStringList OutboxRefusals::warnings() const {
  QStringList texts;
  for (const OutboxNotice& notice : notices_) texts << notice.warning(reader_);
  return texts;
}
