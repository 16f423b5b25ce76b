#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <functional>

#include "core/state/state_holder.h"
#include "core/widgets/request_generations.h"
#include "features/rma/presentation/rma_state.h"

class RmaRepository;

// The state behind both returns screens: the list, and one return with its receive and settle
// steps. Every operation ends in a state and never throws; a failure's text is the server's
// reason for refusing a call, or the page's own (describeCallFailure).
//
// A failed receipt or settlement shows the failure and then, when it started from a shown
// return, that return again, so what the user typed stays. Once the server has accepted a
// receipt or settlement the action is done: a failing re-read afterwards is a failure that says
// which action went through. Answers that arrive after the session changed are dropped.
class RmaCubit : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString kReceiveSuccess = QStringLiteral("rmaReceiveSuccess");
  static inline const QString kSettleSuccess = QStringLiteral("rmaSettleSuccess");

  // `session` reads the sign-in cache's session generation (none: one session throughout).
  explicit RmaCubit(RmaRepository& repository, std::function<quint64()> session = {},
                    QObject* parent = nullptr);

  const RmaState& state() const { return state_.get(); }

  QCoro::Task<void> load();
  QCoro::Task<void> openById(qint64 id);
  QCoro::Task<void> openByNumber(QString number);
  QCoro::Task<void> receive(qint64 rmaId, QList<RmaReceiveLineDraft> lines,
                            QString idempotencyKey = {});
  QCoro::Task<void> settle(qint64 rmaId, QList<RmaSettleLineDraft> lines,
                           QString idempotencyKey = {});
  // After a success: the freshly read return as a plain detail. Nothing in any other state.
  void clearMessage();

 private:
  QCoro::Task<void> open(std::function<QCoro::Task<RmaInfo>()> fetch);
  // Runs `send` (a receipt or settlement), then reads the return again.
  QCoro::Task<void> act(qint64 rmaId, std::function<QCoro::Task<void>()> send, QString successKey);
  void publish(RmaState next);
  static QString failureText(const std::exception_ptr& error);

  RmaRepository& repository_;
  RequestGenerations sessions_;
  StateCell<RmaState> state_{*this, RmaLoading{}};
};
