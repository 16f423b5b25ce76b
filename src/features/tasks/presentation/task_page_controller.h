#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <memory>

#include "core/state/page_phase.h"
#include "core/state/state_holder.h"
#include "core/widgets/table/entity_table_source.h"
#include "features/tasks/presentation/task_chips_model.h"
#include "features/tasks/presentation/task_cubit.h"
#include "features/tasks/presentation/task_list_model.h"

// What the task page shows of its holder's list, for both layouts: the status filter (none when
// the page opens; it survives reloads and resizes), the filtered tasks as cards and as the wide
// table's rows, and the filter chips with their counts. The page's holder, made by its binding
// over the page's TaskCubit, whose failures it raises as error toasts. While the list loads again,
// the tasks loaded before stay (with the scroll position and the table's search and page); the
// first load and a load after a failure show the loading body.
class TaskPageController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the task page's binding")
  Q_PROPERTY(TaskCubit* cubit READ cubit CONSTANT)
  // The status filter's wire value; empty for all tasks.
  Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY statusFilterChanged)
  // Whether the list holds any task at all (before the filter).
  Q_PROPERTY(bool hasTasks READ hasTasks NOTIFY shownChanged)
  // A number that changes whenever a shown row may have changed (bind drawn cells to it).
  Q_PROPERTY(int revision READ revision NOTIFY shownChanged)
  Q_PROPERTY(TaskListModel* tasks READ tasks CONSTANT)
  Q_PROPERTY(TaskChipsModel* chips READ chips CONSTANT)
  Q_PROPERTY(EntityTableSource* table READ table CONSTANT)
  Q_PROPERTY(PagePhase::Kind body READ body NOTIFY shownChanged)
  Q_PROPERTY(QColor typeColor READ typeColor CONSTANT)
  Q_PROPERTY(QColor completeColor READ completeColor CONSTANT)

 public:
  // How the table draws a column's cells: the number in bold; type, warehouse and SKU in the
  // secondary text colour; the priority bold in its colour; the status as a tag; the step's
  // button; anything else plain.
  enum CellKind { PlainCell, BoldCell, SecondaryCell, PriorityCell, StatusCell, ActionCell };
  Q_ENUM(CellKind)

  explicit TaskPageController(std::unique_ptr<TaskCubit> cubit, QObject* parent = nullptr);
  ~TaskPageController() override;

  TaskCubit* cubit() const { return cubit_.get(); }
  // The page shows what its cubit shows.
  bool showsLoadFailure() const override { return cubit_ && cubit_->showsLoadFailure(); }
  QString statusFilter() const { return statusFilter_; }
  bool hasTasks() const { return hasTasks_; }
  int revision() const { return revision_; }
  TaskListModel* tasks() { return &tasks_; }
  TaskChipsModel* chips() { return &chips_; }
  EntityTableSource* table() { return &table_; }
  PagePhase::Kind body() const;
  static QColor typeColor();
  static QColor completeColor();

  // Sets the status filter (also to the one already chosen).
  Q_INVOKABLE void chooseFilter(const QString& statusWire);
  Q_INVOKABLE static TaskPageController::CellKind cellKind(int column);
  // The roles of a shown row (the wide table's `row`); `revision` only makes a binding read it
  // again when the rows change.
  Q_INVOKABLE QVariantMap rowAt(int row, int revision) const;

  // Closes the cubit with the page.
  void close() override;

 Q_SIGNALS:
  void statusFilterChanged();
  void shownChanged();

 private:
  void rebuild();

  std::unique_ptr<TaskCubit> cubit_;
  // The tasks of the last list that was ready, and whether it is shown.
  QList<TaskInfo> all_;
  bool listShown_ = false;
  QString statusFilter_;
  bool hasTasks_ = false;
  int revision_ = 0;
  QList<TaskInfo> shownTasks_;
  bool tableSet_ = false;
  TaskListModel tasks_;
  TaskChipsModel chips_;
  EntityTableSource table_;
};
