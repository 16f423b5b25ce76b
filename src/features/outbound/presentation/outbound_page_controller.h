#pragma once

#include <QtQml/qqmlregistration.h>
#include <QJsonObject>
#include <QVariantMap>
#include <optional>

#include "core/outbox/queue_follower.h"
#include "core/state/state_holder.h"
#include "core/widgets/in_flight.h"
#include "features/outbound/presentation/outbound_card_rules.h"
#include "features/outbound/presentation/outbound_cubit.h"
#include "features/outbound/presentation/outbound_page_models.h"
#include "features/outbound/presentation/outbound_page_parts.h"

// The outbound page's state for QML: the holder's state flattened, plus what belongs to the page
// itself (the scan field, the highlighted product code, the wide table's state filter), which
// both layouts read so that a resize keeps them.
//
// It follows the offline queue (QueueFollower): the card says which of the working picking's
// actions wait to be sent, and when the queue has delivered or dropped one, the working picking
// and the list are read again, so that the page shows what the server has now.
class OutboundPageController : public StateHolder, public QueueFollower {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the router for the outbound page")
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(QString scanText READ scanText WRITE setScanText NOTIFY stateChanged)
  Q_PROPERTY(bool hasWorking READ hasWorking NOTIFY stateChanged)
  Q_PROPERTY(QString workingNumber READ workingNumber NOTIFY stateChanged)
  Q_PROPERTY(QString workingState READ workingState NOTIFY stateChanged)
  Q_PROPERTY(QString workingConsignee READ workingConsignee NOTIFY stateChanged)
  // The working picking's actions that wait in the offline queue ("Waiting to send: Pick"); empty
  // when none does.
  Q_PROPERTY(QString workingWaiting READ workingWaiting NOTIFY stateChanged)
  Q_PROPERTY(bool locked READ locked NOTIFY stateChanged)
  Q_PROPERTY(QVariantList buttons READ buttons NOTIFY stateChanged)
  Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY stateChanged)
  Q_PROPERTY(QVariantList filterChips READ filterChips NOTIFY filterChipsChanged)
  Q_PROPERTY(OutboundMovesModel* moves READ moves CONSTANT)
  Q_PROPERTY(OutboundRecentModel* recent READ recent CONSTANT)
  Q_PROPERTY(OutboundRecentModel* tableRows READ tableRows CONSTANT)

 public:
  // The picking card's buttons: what each does, and the index of its entry in `buttons`.
  enum Action {
    Confirm,
    Validate,
    Pick,
    Check,
    Pack,
    Photo,
    CartonPhotos,
    CaptureSn,
    ViewPhotos,
    Cancel,
  };
  Q_ENUM(Action)

  explicit OutboundPageController(std::unique_ptr<OutboundCubit> cubit,
                                  OutboundPageParts parts = {}, QObject* parent = nullptr);

  OutboundCubit& cubit() { return *cubit_; }
  // What the page's sheets and serial capture work with.
  const OutboundPageParts& parts() const { return parts_; }
  // What the page's photo flows work with: their messages are the page's own (and go when the
  // page has gone).
  OutboundPhotoParts photoParts();
  // Loads the recent list and looks up the route's `number` when it has one.
  void start(const QVariantMap& queryParameters);
  void close() override;

  bool loading() const;
  QString scanText() const { return scanText_; }
  void setScanText(const QString& text);
  bool hasWorking() const { return working().has_value(); }
  QString workingNumber() const;
  QString workingState() const;
  QString workingConsignee() const;
  bool locked() const;
  // One entry per Action, in its order: `shown`, `enabled` and `running` (the button's action
  // is under way, or its sheet gets ready; its progress shows on it).
  QVariantList buttons() const;
  // The sheet of a card button gets ready (the pack sheet reads what it offers before it opens):
  // the button shows its progress until the scope goes. None while it does already.
  std::optional<InFlight::Scope> preparing(Action action);
  // A message of the page's flows, shown as the holder's own.
  void tell(const QString& text, MessageKind kind = MessageKind::Plain) {
    raiseMessage(text, kind);
  }
  // Takes the message on screen away.
  void hideMessage() { dismissMessage(); }
  QString workingWaiting() const;
  void showWaiting(const QList<QueuedOperation>& waiting) override;
  std::optional<WaitingRecords> waitingRecords() const override;
  bool concerns(const QueuedOperation& settled) const override;
  QCoro::Task<bool> rereadQuietly() override;
  // The state filter; empty means all states.
  QString filter() const { return filter_.value_or(QString()); }
  void setFilter(const QString& state);
  // The wide table's chips: `value` (the filter they set) and `label`. They change only with the
  // language, so the chips stay while the filter changes.
  QVariantList filterChips() const;
  std::optional<QString> highlighted() const { return highlighted_; }
  OutboundMovesModel* moves() const { return moves_; }
  OutboundRecentModel* recent() const { return recent_; }
  OutboundRecentModel* tableRows() const { return tableRows_; }

  Q_INVOKABLE QString stateText(const QString& state) const;
  Q_INVOKABLE QColor stateColour(const QString& state) const;
  // Looks up what the scan field holds (trimmed) and empties the field.
  Q_INVOKABLE void submitScan();
  // Puts the route's `number` into the scan field and looks it up, when it has one; for the
  // opening and for a later visit of the same page with another number.
  Q_INVOKABLE void lookUpQuery(const QVariantMap& queryParameters);
  // Looks up the picking of a row of `recent` or `tableRows`.
  Q_INVOKABLE void openRecent(int row);
  Q_INVOKABLE void openTableRow(int row);
  // Checks a scanned product code against the working picking's moves.
  Q_INVOKABLE void verify(const QString& scanned);
  // "confirm", "pick", "validate".
  Q_INVOKABLE void act(OutboundPageController::Action action);
  Q_INVOKABLE void refresh();

 Q_SIGNALS:
  void filterChipsChanged();

 private:
  std::optional<OutboundPicking> working() const;
  void holderChanged();
  void refreshViews();

  std::unique_ptr<OutboundCubit> cubit_;
  OutboundPageParts parts_;
  QString scanText_;
  std::optional<QString> highlighted_;
  std::optional<QString> filter_;
  OutboundMovesModel* moves_;
  OutboundRecentModel* recent_;
  OutboundRecentModel* tableRows_;
  // What waits in the offline queue of the outbound kinds.
  QList<QueuedOperation> waiting_;
  InFlight preparing_{[this] {
    if (!isClosed()) Q_EMIT stateChanged();
  }};
};
