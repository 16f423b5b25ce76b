#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/wave/domain/wave_models.h"

// A wave as a list shows it: the wave and the kinds of its steps that wait in the offline queue.
struct WaveRow {
  WaveInfo wave;
  QStringList waiting;
  bool operator==(const WaveRow&) const = default;
};

// The waves a list page shows, one row per wave, updated in place. The roles carry the card's and
// the table row's texts and colours; the texts follow the language. A wave with a step waiting in
// the offline queue says so in place of its action label.
class WaveListModel : public KeyedListModel<WaveRow, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The wave page's controller owns its lists")

 public:
  enum Role {
    IdTextRole = Qt::UserRole + 1,
    WaveNumberRole,
    StatusLabelRole,
    StatusColorRole,
    MemberCountRole,
    PendingCountRole,
    CompletedCountRole,
    CountsLineRole,
    ActionLabelRole,
    WaitingTextRole,
  };

  explicit WaveListModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const WaveRow& row) const override { return row.wave.id; }
  QVariant roleData(const WaveRow& row, int role) const override;
};

// One choice of the status filter as a chip.
struct WaveChip {
  QString status;
  QString label;
  bool selected = false;
  bool operator==(const WaveChip&) const = default;
};

// The status filter's chips: all, draft, running, completed, the chosen one selected.
class WaveChipsModel : public KeyedListModel<WaveChip, QString> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The wave page's controller owns its chips")

 public:
  enum Role { StatusValueRole = Qt::UserRole + 1, ChipLabelRole, ChipSelectedRole };

  using KeyedListModel::KeyedListModel;
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const WaveChip& chip) const override { return chip.status; }
  QVariant roleData(const WaveChip& chip, int role) const override;
};
