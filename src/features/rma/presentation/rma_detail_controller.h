#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/state/page_phase.h"
#include "core/state/state_holder.h"
#include "features/rma/presentation/rma_cubit.h"
#include "features/rma/presentation/rma_detail_form.h"
#include "features/rma/presentation/rma_line_model.h"

// The return detail page's holder, made by its binding over the page's RmaCubit: the shown
// return, its sections, what the user entered per line, and the receive and settle steps.
//
// One step runs at a time: while it runs both buttons are disabled and the running one shows its
// progress, so a double press sends once. A step carries an Idempotency-Key made when the button
// is pressed and kept, for the same drafts, until the step succeeds: a step retried after a
// time-out is applied once by a server that honours the key. Once the server has accepted a step
// it counts as done (success message, quantities emptied), also when reading the return again
// fails; that failure then shows with a retry. A return that cannot be fetched shows its failure
// with a retry and the way back.
class RmaDetailController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the return detail page's binding")
  Q_PROPERTY(PagePhase::Kind body READ body NOTIFY stateChanged)
  Q_PROPERTY(QString failureText READ failureText NOTIFY stateChanged)
  Q_PROPERTY(QString number READ number NOTIFY stateChanged)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY stateChanged)
  Q_PROPERTY(bool offersReceive READ offersReceive NOTIFY stateChanged)
  Q_PROPERTY(bool offersSettle READ offersSettle NOTIFY stateChanged)
  Q_PROPERTY(bool acting READ acting NOTIFY stateChanged)
  Q_PROPERTY(bool receiving READ receiving NOTIFY stateChanged)
  Q_PROPERTY(bool settling READ settling NOTIFY stateChanged)
  Q_PROPERTY(QStringList dispositionLabels READ dispositionLabels NOTIFY stateChanged)
  Q_PROPERTY(QStringList targetNames READ targetNames NOTIFY stateChanged)
  // Said in the settle section when the return's warehouse offers no location to restock to.
  Q_PROPERTY(QString targetsNote READ targetsNote NOTIFY stateChanged)
  Q_PROPERTY(RmaLineModel* lines READ lines CONSTANT)

 public:
  explicit RmaDetailController(std::unique_ptr<RmaCubit> cubit, QObject* parent = nullptr);
  ~RmaDetailController() override;

  RmaCubit* cubit() const { return cubit_.get(); }
  PagePhase::Kind body() const;
  QString failureText() const { return failureText_; }
  QString number() const;
  QString subtitle() const;
  bool offersReceive() const;
  bool offersSettle() const;
  bool acting() const { return running_.has_value(); }
  bool receiving() const { return running_ == Step::receive; }
  bool settling() const { return running_ == Step::settle; }
  QStringList dispositionLabels() const;
  QStringList targetNames() const;
  QString targetsNote() const;
  RmaLineModel* lines() { return &lines_; }
  const RmaDetailForm& form() const { return form_; }

  Q_INVOKABLE void setReceiveQty(int row, const QString& text);
  Q_INVOKABLE void setSettleQty(int row, const QString& text);
  Q_INVOKABLE void setQcFail(int row, bool fail);
  Q_INVOKABLE void setDisposition(int row, int index);
  Q_INVOKABLE void setTarget(int row, int index);
  Q_INVOKABLE void submitReceive();
  Q_INVOKABLE void submitSettle();
  // Fetches the return again after a failure.
  Q_INVOKABLE void retry();

  QCoro::Task<void> open(qint64 id);
  QCoro::Task<void> receiveTask();
  QCoro::Task<void> settleTask();

  void close() override;

 private:
  enum class Step { receive, settle };
  // The key a step sends: kept while the drafts are those it was made for.
  struct PendingKey {
    QString key;
    QString drafts;
  };

  const RmaDetailReady* detail() const;
  std::optional<qint64> lineIdAt(int row) const;
  QList<RmaLocationInfo> targets() const;
  QString keyFor(std::optional<PendingKey>& pending, const QString& drafts);
  // Answers the state a step ended in.
  void afterStep(std::optional<PendingKey>& pending);
  void rebuild();

  std::unique_ptr<RmaCubit> cubit_;
  RmaDetailForm form_;
  RmaLineModel lines_;
  qint64 rmaId_ = 0;
  QString failureText_;
  std::optional<Step> running_;
  // The text of the last failure the cubit published.
  std::optional<QString> lastFailure_;
  std::optional<PendingKey> receiveKey_;
  std::optional<PendingKey> settleKey_;
};
