#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/one_shot_timer.h"
#include "core/outbox/queue_follower.h"
#include "core/state/page_phase.h"
#include "core/state/state_holder.h"
#include "core/widgets/request_generations.h"
#include "features/asn/domain/asn_waiting.h"
#include "features/asn/presentation/asn_cubit.h"
#include "features/asn/presentation/asn_line_model.h"
#include "features/asn/presentation/asn_rules.h"
#include "features/asn/presentation/asn_sheet_model.h"

class AsnRepository;
class UiSteps;

// How the notice page reads the offline queue's records: what of them waits for a notice, and
// whether one that left the queue belonged to a notice.
struct AsnQueueReading {
  std::function<AsnWaiting(const QList<QueuedOperation>& waiting, qint64 asnId)> waitingFor;
  std::function<bool(const QString& kind, const QJsonObject& payload, qint64 asnId)> concerns;
};

// The notice detail page's holder, made by its binding over the page's own AsnCubit: the notice
// with its lines and confirmed arrival matches, the actions its status offers, locating a line
// by SKU, and the receive, putaway and declaration sheets.
//
// An action that the server refuses, or that is stored offline, leaves the notice on screen with
// the failure's message; a first load that fails shows the failure with a retry. The arrival
// matches are read once for each notice shown (after a load or an action, and with the read after
// the offline queue); matches that cannot be read stay as they were shown. The serial numbers of
// a receipt travel with it through the repository and the offline queue.
//
// Receipts and putaways of the notice that wait in the offline queue count as done: the lines say
// what waits, the sheets offer only what is left beyond it, and an action with nothing left
// beyond it is disabled. When such an operation has left the queue (sent or refused) the notice
// is read again, without a loading state, right away or once the action running has ended; the
// binding has it follow the queue (QueueFollower).
class AsnDetailController : public StateHolder, public QueueFollower {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the notice detail page's binding")
  Q_PROPERTY(PagePhase::Kind body READ body NOTIFY stateChanged)
  Q_PROPERTY(QString failureText READ failureText NOTIFY stateChanged)
  Q_PROPERTY(QString number READ number NOTIFY stateChanged)
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY stateChanged)
  Q_PROPERTY(QColor statusColor READ statusColor NOTIFY stateChanged)
  Q_PROPERTY(QString headerInfo READ headerInfo NOTIFY stateChanged)
  Q_PROPERTY(bool canReceive READ canReceive NOTIFY stateChanged)
  Q_PROPERTY(bool canPutaway READ canPutaway NOTIFY stateChanged)
  Q_PROPERTY(bool canDeclare READ canDeclare NOTIFY stateChanged)
  Q_PROPERTY(QVariantList matches READ matches NOTIFY matchesChanged)
  Q_PROPERTY(AsnLineModel* lines READ lines CONSTANT)

 public:
  // How long a located line stays highlighted.
  static constexpr std::chrono::milliseconds kHighlightTime{3000};

  AsnDetailController(std::unique_ptr<AsnCubit> cubit, AsnRepository& repository, UiSteps* ui,
                      qint64 id, AsnQueueReading queueReading = {},
                      std::unique_ptr<OneShotTimer> highlightTimer = OneShotTimer::system(),
                      QObject* parent = nullptr);
  ~AsnDetailController() override;

  // What waits in the queue for the notice shown, as last counted.
  const AsnWaiting& waiting() const { return waiting_; }

  void showWaiting(const QList<QueuedOperation>& waiting) override;
  std::optional<WaitingRecords> waitingRecords() const override;
  bool concerns(const QueuedOperation& settled) const override;
  bool mayReread() const override;
  QCoro::Task<bool> rereadQuietly() override;

  AsnCubit* cubit() const { return cubit_.get(); }
  PagePhase::Kind body() const;
  QString failureText() const;
  QString number() const { return shown_ ? shown_->number : QString(); }
  QString statusLabel() const;
  QColor statusColor() const;
  QString headerInfo() const;
  bool canReceive() const;
  bool canPutaway() const;
  bool canDeclare() const;
  QVariantList matches() const { return matches_; }
  AsnLineModel* lines() { return &lines_; }
  // The notice on screen, if any.
  const std::optional<AsnInfo>& shown() const { return shown_; }
  // The id of the highlighted line (0: none).
  qint64 highlightedLine() const { return highlighted_; }

  // Reads the notice (opening, the retry).
  Q_INVOKABLE void reload();
  // Finds the line whose SKU is exactly the trimmed text: highlighted for 3 s and scrolled to
  // (locateRequested); none says so.
  Q_INVOKABLE void locate(const QString& text);
  Q_INVOKABLE void openReceive();
  Q_INVOKABLE void openPutaway();
  Q_INVOKABLE void openDeclare();
  // Where the lines scroll to for row `row` within `maxScroll`.
  Q_INVOKABLE static double locateOffset(int row, double maxScroll) {
    return asn_rules::locateOffset(row, maxScroll);
  }

  QCoro::Task<void> sheetTask(AsnSheetModel::Kind kind);
  // What the sheet's submission does: sends the lines through the cubit and says how it ended.
  QCoro::Task<AsnSheetModel::Outcome> submit(AsnInfo asn, AsnSheetModel::Drafts drafts);

  void close() override;

 Q_SIGNALS:
  void matchesChanged();
  // Scroll the lines to show row `row` (the page clamps index × 64 to its scroll range).
  void locateRequested(int row);

 private:
  void rebuild();
  // Whether something of the line is left once what waits is counted.
  bool leftBeyondWaiting(bool putaway) const;
  QCoro::Task<void> showMatches(qint64 asnId);
  // Reads the notice's confirmed matches and shows them; a read that fails keeps the matches
  // shown and answers its failure's key (none when it was read, or a newer read took its place).
  QCoro::Task<std::optional<QString>> readMatches(qint64 asnId);
  void setHighlight(qint64 lineId);

  std::unique_ptr<AsnCubit> cubit_;
  AsnRepository& repository_;
  UiSteps* ui_;
  qint64 id_;
  AsnQueueReading queueReading_;
  std::unique_ptr<OneShotTimer> highlightTimer_;
  std::optional<AsnInfo> shown_;
  bool idleShown_ = false;
  qint64 highlighted_ = 0;
  QVariantList matches_;
  RequestGenerations matchReads_;
  AsnLineModel lines_;
  // What waits in the queue (of the notice kinds), as last handed over.
  QList<QueuedOperation> queued_;
  AsnWaiting waiting_;
};
