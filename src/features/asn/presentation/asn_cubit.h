#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <exception>
#include <functional>
#include <optional>

#include "core/state/state_holder.h"
#include "core/widgets/request_generations.h"
#include "features/asn/presentation/asn_state.h"

class AsnRepository;

// The state of the notice screens: one instance for the list, another for each opened notice.
// For the list it reads pages of 20, filters by status and looks a scanned number up, falling
// back to a search inside the numbers when there is no exact match. For one notice it reads it,
// receives, puts away and confirms declared names, and reads it again afterwards.
//
// The newest list request wins: a page that answers after a reload, a filter change or a search
// is dropped, and answers that arrive after the session changed are dropped. A receipt, putaway
// or declaration does not start while one runs. Every failure ends as a catalog key: a notice
// failure's own, any other error "asnUnknown" (logged with its type); no state stays loading.
// Every state published with a message key also raises the key's text as the holder's message;
// for a receipt, putaway or declaration that the server refused with a reason ("only 3 QC-passed
// pieces wait for putaway"), the reason in its place, which tells the worker what to change.
class AsnCubit : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the router for the notice pages")
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
  Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)

 public:
  static constexpr int kPageSize = 20;

  // `session` reads the sign-in cache's session generation (none: one session throughout).
  explicit AsnCubit(AsnRepository& repository, std::function<quint64()> session = {},
                    QObject* parent = nullptr);

  const AsnState& state() const { return state_.get(); }
  bool loading() const { return std::holds_alternative<AsnLoading>(state()); }
  bool failed() const { return std::holds_alternative<AsnFailureState>(state()); }
  bool hasMore() const;
  bool loadingMore() const;
  bool busy() const;
  // The number of the last list page kept.
  int page() const { return page_; }

  // The first page, without keyword and status filter. `keepShown` (the read on return): a list
  // on screen stays while it is read, and stays when the read fails, which is told.
  QCoro::Task<void> load(bool keepShown = false);
  // The next page with the list's keyword and filter; nothing unless more may follow and none
  // is being read.
  QCoro::Task<void> loadMore();
  // Reads the pages of the list loaded so far again, with its keyword and filter, without a
  // loading state: the offline queue has sent or dropped a receipt or putaway. The list shown
  // stays until all of them are read; a reading that fails keeps it and is told. A list that failed
  // to load is loaded again from its first page. False when the reading failed (see
  // QueueFollower::rereadQuietly).
  QCoro::Task<bool> rereadList();
  // Sets the status filter (none: all) and reads the first page again.
  QCoro::Task<void> filterByStatus(std::optional<QString> status);
  // The notice that has exactly this number, for the caller to open; the state stays as it is.
  // Without one, the notices whose number contains it are listed with the one-shot message
  // "asnSearchFallback". A look-up that finds nothing or fails keeps a list shown and tells why
  // (a look-up never replaces the list's own state); without a list its failure is the state.
  QCoro::Task<std::optional<AsnInfo>> lookupByNumber(QString number);
  QCoro::Task<void> refreshDetail(qint64 id);
  // Reads the notice again with no loading state in between, so the notice stays on screen
  // until the new one replaces it; nothing while an action runs (it reads the notice itself). A
  // read that fails leaves what is shown and is told; it answers false.
  QCoro::Task<bool> rereadDetail(qint64 id);
  // True when the server took the receipt, also when reading the notice afterwards failed (that
  // failure is then shown): the serial numbers are to be registered and nothing received twice.
  // A receipt refused or stored offline gives false and shows the notice as it was with the
  // failure's message ("asnQueuedOffline" for one stored offline).
  QCoro::Task<bool> receive(qint64 asnId, QList<ReceiveLineDraft> lines);
  QCoro::Task<bool> putaway(qint64 asnId, QList<PutawayLineDraft> lines);
  QCoro::Task<void> confirmDeclareNames(qint64 asnId, QList<DeclareNameLine> lines);
  // The stock locations of a warehouse, straight from the repository, failures included;
  // publishes nothing.
  QCoro::Task<QList<LocationInfo>> listLocations(QString warehouseCode);
  // Removes the one-shot message once the page has shown it.
  Q_INVOKABLE void clearMessage();

  // The catalog key of a failure: the notice failure's own, else "asnUnknown".
  static QString messageKeyOf(const std::exception_ptr& error);
  static const QString kSearchFallbackKey;
  // How a published message key is raised: failures as errors, a receipt or putaway stored
  // offline as a warning, the fallback search as information.
  static MessageKind messageKindOf(const QString& key);

 private:
  // `told`: what is raised in place of the message key's text.
  void publish(AsnState next, std::optional<QString> told = std::nullopt);
  // A look-up that found nothing: told on the list shown, else the failure state.
  void lookupFailed(const QString& key);
  QCoro::Task<void> reloadList(bool keepShown = false);
  QCoro::Task<void> fallbackSearch(QString number, RequestGenerations::Ticket ticket);
  // Starts a receipt, putaway or declaration on the notice shown: its busy copy is published and
  // the state it started from returned; nothing when no notice is shown or one is busy already.
  std::optional<AsnDetailReady> beginAction();
  // Ends an action: `error` (none: it went through) and the notice read again afterwards.
  QCoro::Task<bool> finishAction(AsnDetailReady start, std::exception_ptr error,
                                 RequestGenerations::Ticket ticket);

  AsnRepository& repository_;
  RequestGenerations lists_;
  RequestGenerations::Ticket listTicket_;
  RequestGenerations details_;
  RequestGenerations lookups_;
  int page_ = 1;
  QString keyword_;
  std::optional<QString> status_;
  StateCell<AsnState> state_{*this, AsnLoading{}};
};
