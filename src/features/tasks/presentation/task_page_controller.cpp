#include "features/tasks/presentation/task_page_controller.h"

#include "features/tasks/presentation/task_labels.h"
#include "features/tasks/presentation/task_table_columns.h"
#include "l10n/s.h"

TaskPageController::TaskPageController(std::unique_ptr<TaskCubit> cubit, QObject* parent)
    : StateHolder(parent), cubit_(std::move(cubit)) {
  // The chips' labels are texts of the catalog.
  connect(&S::of(), &S::languageChanged, this, &TaskPageController::rebuild);
  connect(cubit_.get(), &StateHolder::stateChanged, this, &TaskPageController::rebuild);
  connect(cubit_.get(), &TaskCubit::busyChanged, this, &TaskPageController::rebuild);
  // Every failure shows as an error toast in place of the message on screen.
  connect(cubit_.get(), &TaskCubit::failureRaised, this,
          [this](const QString& text) { raiseMessage(text, MessageKind::Error, true); });
  rebuild();
}

TaskPageController::~TaskPageController() {
  TaskPageController::close();
}

void TaskPageController::close() {
  cubit_->close();
  StateHolder::close();
}

void TaskPageController::chooseFilter(const QString& statusWire) {
  if (statusWire == statusFilter_) return;
  statusFilter_ = statusWire;
  rebuild();
  Q_EMIT statusFilterChanged();
}

PagePhase::Kind TaskPageController::body() const {
  if (cubit_ && cubit_->failed()) return PagePhase::Failure;
  return listShown_ ? PagePhase::Ready : PagePhase::Loading;
}

QColor TaskPageController::typeColor() {
  return taskTypeColor();
}

QColor TaskPageController::completeColor() {
  return taskCompleteColor();
}

TaskPageController::CellKind TaskPageController::cellKind(int column) {
  using namespace task_columns;
  switch (column) {
    case kNumber:
      return BoldCell;
    case kType:
    case kWarehouse:
    case kSku:
      return SecondaryCell;
    case kPriority:
      return PriorityCell;
    case kStatus:
      return StatusCell;
    case kActions:
      return ActionCell;
    default:
      return PlainCell;
  }
}

QVariantMap TaskPageController::rowAt(int row, int) const {
  return tasks_.rowData(row);
}

void TaskPageController::rebuild() {
  // A load in progress keeps the last list on screen; any other state replaces it.
  if (!cubit_ || !cubit_->loading()) {
    all_ = cubit_ ? cubit_->tasks() : QList<TaskInfo>();
    listShown_ = cubit_ && cubit_->ready();
  }
  const QList<TaskInfo>& all = all_;
  const QList<TaskInfo> shown = filterTasks(all, statusFilter_);

  QList<TaskChip> chips;
  for (const TaskFilterChoice& choice : taskFilterChoices()) {
    const int count = int(filterTasks(all, choice.statusWire).size());
    chips.append({choice.statusWire, choice.label, count, choice.statusWire == statusFilter_});
  }
  chips_.setRows(chips);

  QList<TaskRow> rows;
  rows.reserve(shown.size());
  for (const TaskInfo& task : shown) rows.append({task, cubit_ && cubit_->isBusy(task.id)});
  tasks_.setRows(rows);
  // The table keeps its search, sort and page across a new row list; it is only handed one
  // when the rows differ.
  if (!tableSet_ || shown != shownTasks_) {
    table_.setRows(shown, taskTableColumns(), &taskMatchesSearch);
    shownTasks_ = shown;
    tableSet_ = true;
  }
  hasTasks_ = !all.isEmpty();
  ++revision_;
  Q_EMIT shownChanged();
}
