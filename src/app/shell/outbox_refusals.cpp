#include "app/shell/outbox_refusals.h"

void OutboxRefusals::add(const OutboxDropNotice& notice) {
  notices_.append(notice);
  Q_EMIT changed();
}

void OutboxRefusals::addSetAside(const OutboxStoreNotice& notice) {
  for (const auto& held : notices_)
    if (const auto* aside = std::get_if<OutboxStoreNotice>(&held); aside && *aside == notice)
      return;
  notices_.append(notice);
  Q_EMIT changed();
}

void OutboxRefusals::setReader(std::optional<qint64> reader) {
  if (reader == reader_) return;
  reader_ = reader;
  Q_EMIT changed();
}

void OutboxRefusals::dismiss(int index) {
  if (index < 0 || index >= notices_.size()) return;
  QString acknowledged;
  if (const auto* aside = std::get_if<OutboxStoreNotice>(&notices_[index])) {
    // Told only once a worker who signed in has seen it.
    if (!reader_) return;
    acknowledged = aside->keptAs;
  }
  notices_.removeAt(index);
  Q_EMIT changed();
  if (!acknowledged.isEmpty()) Q_EMIT setAsideAcknowledged(acknowledged);
}

QStringList OutboxRefusals::warnings() const {
  QStringList texts;
  for (const auto& notice : notices_) {
    if (const auto* drop = std::get_if<OutboxDropNotice>(&notice))
      texts << outboxDropWarning(*drop);
    else
      texts << outboxStoreWarning(std::get<OutboxStoreNotice>(notice), reader_);
  }
  return texts;
}
