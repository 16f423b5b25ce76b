/*
 * Turns WaveRow and WaveChip values into the role values that the QML lists read. KeyedListModel
 * keeps the rows and calls roleData for each role, and roleNames gives QML the role names. Most
 * wave roles are catalog texts that are built on every read, so the wave list reports all its rows
 * changed whenever the language changes.
 */
#include "features/wave/presentation/wave_list_model.h"

#include "core/outbox/outbox_drop_notice.h"
#include "features/wave/presentation/wave_presentation.h"
#include "l10n/s.h"

WaveListModel::WaveListModel(QObject* parent) : KeyedListModel(parent) {
  // Labels follow the language in place: rows stay, only their texts change.
  connect(&S::of(), &S::languageChanged, this, [this] {
    // The guard stops an empty list from reporting the range 0 to -1. Every row is marked changed
    // so the views read the new language's texts again.
    if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1));
  });
}

QHash<int, QByteArray> WaveListModel::roleNames() const {
  return {{IdTextRole, "idText"},
          {WaveNumberRole, "waveNumber"},
          {StatusLabelRole, "statusLabel"},
          {StatusColorRole, "statusColor"},
          {MemberCountRole, "memberCount"},
          {PendingCountRole, "pendingCount"},
          {CompletedCountRole, "completedCount"},
          {CountsLineRole, "countsLine"},
          {ActionLabelRole, "actionLabel"},
          {WaitingTextRole, "waitingText"}};
}

QVariant WaveListModel::roleData(const WaveRow& row, int role) const {
  using namespace wave_presentation;
  const WaveInfo& wave = row.wave;
  switch (role) {
    case IdTextRole:
      return QString::number(wave.id);
    case WaveNumberRole:
      return wave.number;
    case StatusLabelRole:
      return statusLabel(wave.status);
    case StatusColorRole:
      return statusColor(wave.status);
    case MemberCountRole:
      return int(wave.members.size());
    case PendingCountRole:
      return wave.pendingCount();
    case CompletedCountRole:
      // Completed is worked out, not stored: a wave with 5 members and 2 pending gives 3.
      return int(wave.members.size()) - wave.pendingCount();
    case CountsLineRole:
      return countsLine(wave);
    case ActionLabelRole:
      // A wave with any step waiting in the offline queue gets no action label, so the waiting
      // text stands alone.
      return row.waiting.isEmpty() ? actionLabel(wave) : QString();
    case WaitingTextRole:
      return outboxWaitingText(row.waiting);
    default:
      return {};
  }
}

QHash<int, QByteArray> WaveChipsModel::roleNames() const {
  return {{StatusValueRole, "statusValue"},
          {ChipLabelRole, "chipLabel"},
          {ChipSelectedRole, "chipSelected"}};
}

QVariant WaveChipsModel::roleData(const WaveChip& chip, int role) const {
  switch (role) {
    case StatusValueRole:
      return chip.status;
    case ChipLabelRole:
      return chip.label;
    case ChipSelectedRole:
      return chip.selected;
    default:
      return {};
  }
}
