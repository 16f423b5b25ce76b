#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/outbox/queue_follower.h"
#include "core/state/state_holder.h"
#include "features/cyclecount/presentation/count_task_list_model.h"
#include "features/cyclecount/presentation/cycle_count_cubit.h"
#include "features/cyclecount/presentation/cycle_count_rules.h"

// The cycle-count page's holder, made by its binding over the page's CycleCountCubit: what both
// layouts show (the plans in progress with the selected one, the filter, the task list with the
// located SKU and the selected task, the count panel with its variance preview, the count
// dialog's task) and what they do. The page's own state (locate text, located SKU, selected
// task, the panel's fields) lives here, so a resize keeps it. The cubit's outcomes and the
// page's own notices are raised as messages, each once.
//
// It follows the offline queue (QueueFollower): a pending task whose count waits there shows the
// counted value as waiting to be sent, counts in the plan's progress, and is not offered for a
// second count (the page says that one waits); once the queue has sent or dropped a count, the
// tasks and plans are read again, quietly.
class CycleCountPageController : public StateHolder, public QueueFollower {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the cycle-count page's binding")
  Q_PROPERTY(Phase phase READ phase NOTIFY stateChanged)
  // The failed plan listing's text, with a retry beside it.
  Q_PROPERTY(QString failureText READ failureText NOTIFY stateChanged)
  // Some plan is in progress; otherwise the no-plan card is all the page shows.
  Q_PROPERTY(bool hasActivePlan READ hasActivePlan NOTIFY stateChanged)
  Q_PROPERTY(QStringList planLabels READ planLabels NOTIFY stateChanged)
  Q_PROPERTY(int selectedPlanIndex READ selectedPlanIndex NOTIFY stateChanged)
  Q_PROPERTY(bool planSelected READ planSelected NOTIFY stateChanged)
  Q_PROPERTY(bool pendingOnly READ pendingOnly NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  Q_PROPERTY(bool tasksEmpty READ tasksEmpty NOTIFY stateChanged)
  Q_PROPERTY(CountTaskListModel* tasks READ tasks CONSTANT)
  Q_PROPERTY(QString locateText READ locateText WRITE setLocateText NOTIFY stateChanged)
  // The count panel (wide layout).
  Q_PROPERTY(bool hasSelectedTask READ hasSelectedTask NOTIFY stateChanged)
  Q_PROPERTY(QString selectedSku READ selectedSku NOTIFY stateChanged)
  Q_PROPERTY(QString selectedMeta READ selectedMeta NOTIFY stateChanged)
  Q_PROPERTY(bool selectedBlind READ selectedBlind NOTIFY stateChanged)
  // The book quantity of a task that is not blind; empty for a blind one.
  Q_PROPERTY(QString selectedExpected READ selectedExpected NOTIFY stateChanged)
  Q_PROPERTY(QString countedText READ countedText WRITE setCountedText NOTIFY stateChanged)
  Q_PROPERTY(QString remarkText READ remarkText WRITE setRemarkText NOTIFY stateChanged)
  Q_PROPERTY(bool varianceVisible READ varianceVisible NOTIFY stateChanged)
  Q_PROPERTY(QString varianceText READ varianceText NOTIFY stateChanged)
  Q_PROPERTY(CountVarianceTone::Tone varianceTone READ varianceTone NOTIFY stateChanged)
  // The variance box's colour and its text's, in the theme on screen.
  Q_PROPERTY(QColor varianceColor READ varianceColor NOTIFY coloursChanged)
  Q_PROPERTY(QColor varianceTextColor READ varianceTextColor NOTIFY coloursChanged)
  // The count dialog (narrow layout).
  Q_PROPERTY(QString dialogSku READ dialogSku NOTIFY stateChanged)
  Q_PROPERTY(QString dialogLocation READ dialogLocation NOTIFY stateChanged)
  Q_PROPERTY(bool dialogBlind READ dialogBlind NOTIFY stateChanged)
  Q_PROPERTY(QString dialogBookLine READ dialogBookLine NOTIFY stateChanged)

 public:
  enum Phase { Loading, Failure, Ready };
  Q_ENUM(Phase)

  // Its colours follow `theme` (the default light theme without one).
  explicit CycleCountPageController(std::unique_ptr<CycleCountCubit> cubit,
                                    ThemeController* theme = nullptr, QObject* parent = nullptr);
  ~CycleCountPageController() override;

  CycleCountCubit* cubit() const { return cubit_.get(); }

  Phase phase() const;
  QString failureText() const;
  bool hasActivePlan() const;
  QStringList planLabels() const;
  int selectedPlanIndex() const;
  bool planSelected() const;
  bool pendingOnly() const;
  bool busy() const;
  bool tasksEmpty() const;
  CountTaskListModel* tasks() { return &tasks_; }
  QString locateText() const { return locateText_; }
  void setLocateText(const QString& text);
  bool hasSelectedTask() const { return selected_.has_value(); }
  QString selectedSku() const;
  QString selectedMeta() const;
  bool selectedBlind() const;
  QString selectedExpected() const;
  QString countedText() const { return countedText_; }
  void setCountedText(const QString& text);
  QString remarkText() const { return remarkText_; }
  void setRemarkText(const QString& text);
  bool varianceVisible() const;
  QString varianceText() const;
  CountVarianceTone::Tone varianceTone() const;
  QColor varianceColor() const;
  QColor varianceTextColor() const;
  QString dialogSku() const;
  QString dialogLocation() const;
  bool dialogBlind() const;
  QString dialogBookLine() const;

  // Reads the plans (on opening and from the retry buttons).
  Q_INVOKABLE void load();
  // Works on the plan at `index` of planLabels; the selected task is let go.
  Q_INVOKABLE void choosePlan(int index);
  Q_INVOKABLE void togglePendingOnly();
  // Reads the selected plan's tasks again (pull-to-refresh, F5).
  Q_INVOKABLE void refresh();
  // Finds the scanned SKU among the tasks and selects the first when it is pending: its row, so
  // the page can take the count at once; -1 when no task was selected.
  Q_INVOKABLE int locate(const QString& code);
  // A wide row was tapped: a pending task becomes the panel's, with empty fields (true). A task
  // whose count waits in the queue is not: the page says so.
  Q_INVOKABLE bool selectRow(int row);
  // A narrow tile (or its button) was tapped: true when it is pending and the count dialog is
  // to open for it.
  Q_INVOKABLE bool openDialog(int row);
  // The dialog's confirm: true when the quantity is valid and the count was started (the dialog
  // closes); otherwise the page says why and the dialog stays.
  Q_INVOKABLE bool submitDialog(const QString& countedText, const QString& remark);
  // The panel's submit: true when the count was started. Its task and fields are let go once the
  // count was taken (sent or queued); a refused count keeps what was typed.
  Q_INVOKABLE bool submitPanel();

  // Sends the count, as the posting `posting` (one of its own when that is not running).
  QCoro::Task<void> submitTask(CountTaskInfo task, qint64 counted, QString remark,
                               Posting posting = {});

  void showWaiting(const QList<QueuedOperation>& waiting) override;
  std::optional<WaitingRecords> waitingRecords() const override;
  bool concerns(const QueuedOperation& settled) const override;
  bool mayReread() const override { return !cubit_->busy(); }
  QCoro::Task<bool> rereadQuietly() override;

  void close() override;

 Q_SIGNALS:
  // With every published state, and at every step of a theme change.
  void coloursChanged();

 private:
  void holderChanged();
  void rebuild();
  // Sends a count now, or once the page is no longer busy (the reading after the last count):
  // a scanner user types the next count before that reading has landed. False when the same
  // task's count is already being sent.
  // The typed count, or none after telling why it is refused.
  std::optional<qint64> readCount(const QString& countedText);
  bool submitOrDefer(const CountTaskInfo& task, qint64 counted, QString remark,
                     Posting posting = {});
  const CycleCountReady* ready() const;
  QList<CountPlanInfo> activePlans() const;
  // Whether a count of the task waits in the offline queue; said to the user when `tell`.
  bool countWaits(qint64 taskId, bool tell);
  QSet<qint64> waitingTasks() const;

  std::unique_ptr<CycleCountCubit> cubit_;
  QPointer<ThemeController> theme_;
  CountTaskListModel tasks_;
  QString locateText_;
  std::optional<QString> locatedSku_;
  std::optional<CountTaskInfo> selected_;
  std::optional<CountTaskInfo> dialogTask_;
  QString countedText_;
  QString remarkText_;
  struct DeferredCount {
    CountTaskInfo task;
    qint64 counted = 0;
    QString remark;
    // Handed over when the count was typed: on its way from then on.
    Posting posting;
  };
  std::optional<DeferredCount> deferred_;
  // The task whose count is being sent.
  std::optional<qint64> sending_;
  // The counts that wait in the offline queue: the last one of each task.
  QHash<qint64, qint64> waiting_;
};
