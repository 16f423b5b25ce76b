#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <optional>

#include "core/widgets/keyed_list_model.h"
#include "features/cyclecount/domain/count_models.h"

// One task as a row of the count page: the task, whether its SKU is the one located, whether it
// is the task in the count panel, and the count of it that waits in the offline queue.
struct CountTaskRow {
  CountTaskInfo task;
  bool located = false;
  bool selected = false;
  std::optional<qint64> waiting;
  bool operator==(const CountTaskRow&) const = default;
};

class ThemeController;

// The tasks of the selected plan, one row per task, updated in place. The texts follow the
// language and the wide row's mark colour the theme on screen; none of the texts names the book
// quantity of a blind task that is not yet counted.
class CountTaskListModel : public KeyedListModel<CountTaskRow, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The cycle-count page's holder owns its list")

 public:
  enum Role {
    IdTextRole = Qt::UserRole + 1,
    SkuCodeRole,
    MetaTextRole,
    // Pending with no count waiting: it can be counted.
    PendingRole,
    CountedRole,
    // A count of it waits in the offline queue.
    WaitingRole,
    LocatedRole,
    SelectedRole,
    // CountVarianceTone::Tone of the status mark.
    MarkToneRole,
    // The narrow tile's mark.
    MarkColorRole,
    // The wide row's mark.
    RowMarkColorRole,
  };

  explicit CountTaskListModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;
  // The theme whose colours the wide row's marks take; the default light theme without one.
  void setTheme(ThemeController* theme);
  // Every role of a row, by role name; empty for a row that does not exist.
  QVariantMap rowData(int row) const;

 protected:
  qint64 keyOf(const CountTaskRow& row) const override { return row.task.id; }
  QVariant roleData(const CountTaskRow& row, int role) const override;

 private:
  QPointer<ThemeController> theme_;
};
