#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QColor>
#include <QObject>
#include <functional>
#include <memory>

#include "core/outbox/queue_follower.h"
#include "core/state/page_phase.h"
#include "core/state/state_holder.h"
#include "features/wave/presentation/wave_cubit.h"
#include "features/wave/presentation/wave_member_model.h"

class UiSteps;

// The wave detail page's holder, made by its binding over the page's own WaveCubit: the header,
// the result box and the member cards, the run and cancel controls (each after a confirmation),
// and a member's number leading to the outbound page. The page reads the wave once it is shown.
// The outcome of a run or cancel and a failed read are told as snack bars.
//
// It follows the offline queue (QueueFollower): the header says which steps of the wave wait to
// be sent, and once the queue has sent or dropped one, the wave is read again, quietly.
class WaveDetailController : public StateHolder, public QueueFollower {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the wave detail page's binding")
  // What the body shows: the indicator, the retry after a failed read, or the wave.
  Q_PROPERTY(PagePhase::Kind body READ body NOTIFY stateChanged)
  Q_PROPERTY(QString waveNumber READ waveNumber NOTIFY stateChanged)
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY stateChanged)
  Q_PROPERTY(QColor statusColor READ statusColor NOTIFY stateChanged)
  Q_PROPERTY(QString headerLine READ headerLine NOTIFY stateChanged)
  // The wave's steps that wait in the offline queue ("Waiting to send: Run wave"); empty when
  // none does.
  Q_PROPERTY(QString waitingText READ waitingText NOTIFY stateChanged)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY stateChanged)
  Q_PROPERTY(QString resultText READ resultText NOTIFY stateChanged)
  Q_PROPERTY(QColor resultColor READ resultColor NOTIFY stateChanged)
  Q_PROPERTY(QString runLabel READ runLabel NOTIFY stateChanged)
  Q_PROPERTY(bool runEnabled READ runEnabled NOTIFY stateChanged)
  Q_PROPERTY(bool cancelEnabled READ cancelEnabled NOTIFY stateChanged)
  Q_PROPERTY(WaveMemberModel* members READ members CONSTANT)

 public:
  // Shows wave `waveId`, asking its questions through `ui`; `go` goes to a location (a member on
  // the outbound page).
  WaveDetailController(std::unique_ptr<WaveCubit> cubit, qint64 waveId, UiSteps* ui,
                       std::function<void(const QString&)> go, QObject* parent = nullptr);
  ~WaveDetailController() override;

  WaveCubit* cubit() const { return cubit_.get(); }

  PagePhase::Kind body() const;
  QString waveNumber() const;
  QString statusLabel() const;
  QColor statusColor() const;
  QString headerLine() const;
  QString waitingText() const;
  bool hasResult() const;
  QString resultText() const;
  QColor resultColor() const;
  QString runLabel() const;
  bool runEnabled() const;
  bool cancelEnabled() const;
  WaveMemberModel* members() { return &members_; }

  // Reads the wave again (retry, pull-to-refresh, F5).
  Q_INVOKABLE void refresh();
  // Asks to run (or cancel) the wave and does it when the user confirms.
  Q_INVOKABLE void confirmRun();
  Q_INVOKABLE void confirmCancel();
  // A long press on a member's number: its picking on the outbound page.
  Q_INVOKABLE void openMember(int row);

  QCoro::Task<void> runConfirmed();
  QCoro::Task<void> cancelConfirmed();

  void showWaiting(const QList<QueuedOperation>& waiting) override;
  std::optional<WaitingRecords> waitingRecords() const override;
  bool concerns(const QueuedOperation& settled) const override;
  bool mayReread() const override { return !cubit_->busy(); }
  QCoro::Task<bool> rereadQuietly() override;

  // Closes the page's cubit with it.
  void close() override;

 private:
  void show();
  const WaveDetailReady* ready() const;

  std::unique_ptr<WaveCubit> cubit_;
  qint64 waveId_;
  UiSteps* ui_;
  std::function<void(const QString&)> go_;
  WaveMemberModel members_;
  // The kinds of the wave's steps that wait in the offline queue.
  QStringList waiting_;
};
