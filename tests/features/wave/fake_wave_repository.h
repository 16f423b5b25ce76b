#pragma once

#include <QMap>
#include <QStringList>
#include <exception>

#include "features/wave/domain/wave_repository.h"
#include "support/async/held_answers.h"

// Waves from memory. Records every call ("list 2", "get 7", "run 7", "cancel 7"); a failure set
// for a kind of call is thrown by every such call until it is cleared. With `holdLists`,
// `holdGets` or `holdActions` set, those calls wait until the test settles them by their number
// (from 0 for each kind, in the order they were made).
class FakeWaveRepository : public WaveRepository {
 public:
  QCoro::Task<QList<WaveInfo>> listWaves(int page) override {
    calls << QStringLiteral("list %1").arg(page);
    const int call = listCalls++;
    if (holdLists) co_await heldLists.answer(call);
    if (listError) std::rethrow_exception(listError);
    co_return pages.value(page);
  }
  QCoro::Task<WaveInfo> getById(qint64 id) override {
    calls << QStringLiteral("get %1").arg(id);
    const int call = getCalls++;
    if (holdGets) co_await heldGets.answer(call);
    if (getError) std::rethrow_exception(getError);
    co_return waves.value(id);
  }
  QCoro::Task<WaveRunResult> run(qint64 id, QString, ReplayKey) override {
    calls << QStringLiteral("run %1").arg(id);
    const int call = actionCalls++;
    if (holdActions) co_await heldActions.answer(call);
    if (runError) std::rethrow_exception(runError);
    co_return runResult;
  }
  QCoro::Task<void> cancel(qint64 id, QString, ReplayKey) override {
    calls << QStringLiteral("cancel %1").arg(id);
    const int call = actionCalls++;
    if (holdActions) co_await heldActions.answer(call);
    if (cancelError) std::rethrow_exception(cancelError);
  }

  QStringList calls;
  QMap<int, QList<WaveInfo>> pages;
  QMap<qint64, WaveInfo> waves;
  WaveRunResult runResult;
  std::exception_ptr listError, getError, runError, cancelError;
  bool holdLists = false;
  bool holdActions = false;
  bool holdGets = false;
  int listCalls = 0;
  int getCalls = 0;
  int actionCalls = 0;
  HeldAnswers<int> heldLists;
  HeldAnswers<int> heldActions;
  HeldAnswers<int> heldGets;
};

// A wave with `members` pickings, the first `done` of them done.
inline WaveInfo makeWave(qint64 id, const QString& status, int members = 0, int done = 0) {
  WaveInfo wave;
  wave.id = id;
  wave.number = QStringLiteral("WV-%1").arg(id);
  wave.status = status;
  for (int i = 0; i < members; ++i)
    wave.members << WavePickingInfo{QStringLiteral("OUT-%1-%2").arg(id).arg(i),
                                    QString(),
                                    i < done ? QStringLiteral("DONE") : QStringLiteral("PICKED"),
                                    {},
                                    std::nullopt};
  return wave;
}

inline QList<WaveInfo> wavesFrom(int first, int count) {
  QList<WaveInfo> out;
  for (int i = 0; i < count; ++i) out << makeWave(first + i, QStringLiteral("WAVE_DRAFT"), 1);
  return out;
}
