#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <exception>
#include <functional>

#include "core/state/state_holder.h"
#include "core/widgets/request_generations.h"
#include "features/wave/presentation/wave_state.h"

class WaveRepository;

// The state of both wave pages. For the list it reads the waves page by page; for one wave it
// reads it, runs or cancels it and reports the outcome as a one-shot message key. A run or cancel
// does not start while one is in flight, nor a read of the wave, nor a further page while one is
// read. A reload drops a
// further page that was still on its way, and answers that arrive after the session changed are
// dropped. Every failure ends as a catalog key: a wave failure's own, any other error
// "waveUnknown" (logged with its type).
class WaveCubit : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by a wave page's holder")
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
  Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)

 public:
  // `session` reads the sign-in cache's session generation (none: one session throughout).
  explicit WaveCubit(WaveRepository& repository, std::function<quint64()> session = {},
                     QObject* parent = nullptr);

  const WaveState& state() const { return state_.get(); }
  bool loading() const { return std::holds_alternative<WaveLoading>(state()); }
  bool failed() const { return std::holds_alternative<WaveFailureState>(state()); }
  bool showsLoadFailure() const override { return failed(); }
  bool hasMore() const;
  bool loadingMore() const;
  bool busy() const;
  // The number of the last page loaded into the list.
  int page() const { return page_; }

  // Reads the first page. `keepShown` (the read on return): a list on screen stays while it is
  // read, and stays when the read fails, which is told.
  QCoro::Task<void> load(bool keepShown = false);
  QCoro::Task<void> loadMore();
  // Reads the pages of the list loaded so far again without a loading state: the offline queue
  // has sent or dropped a step of a wave. The list shown stays until all of them are read; a
  // reading that fails keeps it and is told. A list that failed to load is loaded from its first
  // page. False when the reading failed (see QueueFollower::rereadQuietly).
  QCoro::Task<bool> rereadList();
  QCoro::Task<void> refreshDetail(qint64 id);
  // Reads the wave shown again without a loading state: the offline queue has sent or dropped a
  // step of it. Nothing while a run or cancel is in flight (it reads after itself); a reading
  // that fails keeps what is shown and is told, and answers false.
  QCoro::Task<bool> rereadDetail(qint64 id);
  QCoro::Task<void> run(qint64 id);
  QCoro::Task<void> cancel(qint64 id);
  // Removes the detail's one-shot message once the page has shown it.
  Q_INVOKABLE void clearMessage();

  // The catalog key of a failure: the wave failure's own, else "waveUnknown".
  static QString messageKeyOf(const std::exception_ptr& error);
  // The detail's message after a run or a cancel that went through.
  static const QString kRunDoneKey;
  static const QString kCancelledKey;

 Q_SIGNALS:
  // A state with this message (a failure or a detail's outcome) was published, or a read that
  // kept the list shown failed.
  void messageKeyRaised(const QString& key);

 private:
  void publish(WaveState next);
  // A read of the list failed: the list shown stays, a further page no longer loading.
  void keepList();
  // Starts a run or cancel on the wave shown: its busy copy is published and the state it started
  // from returned; nothing when no wave is shown or one is busy already.
  std::optional<WaveDetailReady> beginAction();
  // The wave read again after a run or cancel; nothing when that reading failed.
  QCoro::Task<std::optional<WaveInfo>> readAfterAction(qint64 id);
  // Publishes the outcome of a run or cancel on top of the state current now (or `start` when the
  // detail is no longer shown).
  void finishAction(const WaveDetailReady& start, std::optional<WaveInfo> wave,
                    std::optional<WaveRunResult> lastResult, QString message);
  // A failed run or cancel: the failure's key, the earlier result kept.
  void failAction(const WaveDetailReady& start, std::optional<WaveInfo> wave,
                  const std::exception_ptr& error);

  WaveRepository& repository_;
  RequestGenerations lists_;
  RequestGenerations::Ticket listTicket_;
  RequestGenerations details_;
  int page_ = 1;
  StateCell<WaveState> state_{*this, WaveLoading{}};
};
