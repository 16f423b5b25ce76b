#include "features/asn/presentation/asn_cubit.h"

#include "core/async/co_guard.h"
#include "core/async/outcome.h"
#include "core/async/read_pages_again.h"
#include "core/errors/describe_failure.h"
#include "core/errors/saved_for_later.h"
#include "core/state/saved_offline_kind.h"
#include "features/asn/domain/asn_failure.h"
#include "features/asn/domain/asn_repository.h"
#include "l10n/s.h"

const QString AsnCubit::kSearchFallbackKey = QStringLiteral("asnSearchFallback");

namespace {

bool fillsPage(const QList<AsnInfo>& page) {
  return page.size() >= AsnCubit::kPageSize;
}

}  // namespace

AsnCubit::AsnCubit(AsnRepository& repository, std::function<quint64()> session, QObject* parent)
    : StateHolder(parent),
      repository_(repository),
      lists_(session),
      details_(session),
      lookups_(session) {}

bool AsnCubit::hasMore() const {
  const auto* list = std::get_if<AsnListReady>(&state());
  return list && list->hasMore;
}

bool AsnCubit::loadingMore() const {
  const auto* list = std::get_if<AsnListReady>(&state());
  return list && list->loadingMore;
}

bool AsnCubit::busy() const {
  const auto* detail = std::get_if<AsnDetailReady>(&state());
  return detail && detail->busy;
}

QString AsnCubit::messageKeyOf(const std::exception_ptr& error) {
  return describeFailure(error, QStringLiteral("AsnCubit"), AsnUnknownFailure().messageKey(),
                         failureMessageKey<AsnFailure>);
}

StateHolder::MessageKind AsnCubit::messageKindOf(const QString& key) {
  if (key == AsnQueuedOfflineFailure().messageKey() || key == SavedForLater::serverUnavailableKey())
    return kSavedOfflineKind;
  if (key == kSearchFallbackKey) return MessageKind::Info;
  return MessageKind::Error;
}

void AsnCubit::publish(AsnState next, std::optional<QString> told) {
  std::optional<QString> message;
  if (const auto* failure = std::get_if<AsnFailureState>(&next)) message = failure->message;
  if (const auto* list = std::get_if<AsnListReady>(&next)) message = list->message;
  if (const auto* detail = std::get_if<AsnDetailReady>(&next)) message = detail->message;
  state_.publish(std::move(next));
  // Every outcome is told, also one that equals the last (a second unknown scan, a second
  // time-out, the same search again), so that a scanner user sees that the scan was read.
  if (message && !isClosed())
    raiseMessage(told.value_or(S::of().byKey(*message)), messageKindOf(*message));
}

QCoro::Task<void> AsnCubit::load(bool keepShown) {
  keyword_.clear();
  status_.reset();
  co_await reloadList(keepShown);
}

QCoro::Task<void> AsnCubit::filterByStatus(std::optional<QString> status) {
  status_ = std::move(status);
  co_await reloadList();
}

QCoro::Task<void> AsnCubit::reloadList(bool keepShown) {
  CoGuard guard(this);
  const int pageBefore = page_;
  page_ = 1;
  const RequestGenerations::Ticket ticket = lists_.begin();
  listTicket_ = ticket;
  const QString keyword = keyword_;
  const QString status = status_.value_or(QString());
  keepShown = keepShown && std::holds_alternative<AsnListReady>(state());
  if (!keepShown) publish(AsnLoading{});
  Outcome<QList<AsnInfo>> items =
      co_await outcomeOf(repository_.listAsns(kPageSize, 1, keyword, status));
  if (!guard || !lists_.isNewest(ticket)) co_return;
  if (items.failed()) {
    const QString key = messageKeyOf(items.error());
    const auto* shown = std::get_if<AsnListReady>(&state());
    if (!keepShown || !shown) {
      publish(AsnFailureState{key});
      co_return;
    }
    // The rows and what waits for them stay, with the filter they were read with; the failure
    // is told as any quiet read's.
    page_ = pageBefore;
    keyword_ = shown->keyword;
    status_ = shown->status.isEmpty() ? std::nullopt : std::optional(shown->status);
    AsnListReady kept = *shown;
    kept.loadingMore = false;
    kept.message.reset();
    publish(std::move(kept));
    tellQuietReadFailed();
    co_return;
  }
  const bool more = fillsPage(*items);
  publish(AsnListReady{items.take(), keyword, status, more, false, std::nullopt});
  tellRecordsRead();
}

QCoro::Task<bool> AsnCubit::rereadList() {
  if (failed()) {
    co_await reloadList();
    co_return true;
  }
  const auto* shown = std::get_if<AsnListReady>(&state());
  if (!shown) co_return true;
  CoGuard guard(this);
  // A newer list: a reload, filter, look-up or further page meanwhile drops what is read here.
  const RequestGenerations::Ticket ticket = lists_.begin();
  listTicket_ = ticket;
  AsnRepository& repository = repository_;
  Outcome<PagesReadAgain<AsnInfo>> read = co_await outcomeOf(readPagesAgain<AsnInfo>(
      guard, page_, kPageSize,
      [&repository, keyword = shown->keyword, status = shown->status](int page) {
        return repository.listAsns(kPageSize, page, keyword, status);
      }));
  if (!guard || !lists_.isNewest(ticket)) co_return true;
  const auto* current = std::get_if<AsnListReady>(&state());
  if (!current) co_return true;
  AsnListReady next = *current;
  next.loadingMore = false;
  next.message.reset();
  if (read.failed()) {
    // What is shown stays (the queue's watch tells the failure); a further page that this
    // reading made late is asked for again.
    messageKeyOf(read.error());
    publish(std::move(next));
    co_return false;
  }
  page_ = read->pages;
  next.items = std::move(read->items);
  next.hasMore = read->more;
  publish(std::move(next));
  tellRecordsRead();
  co_return true;
}

QCoro::Task<void> AsnCubit::loadMore() {
  const auto* list = std::get_if<AsnListReady>(&state());
  if (!list || !list->hasMore || list->loadingMore) co_return;
  CoGuard guard(this);
  const int page = page_;
  // The list this page belongs to: a reload, filter or look-up meanwhile makes it late.
  const RequestGenerations::Ticket ticket = listTicket_;
  AsnListReady loading = *list;
  loading.loadingMore = true;
  loading.message.reset();
  publish(std::move(loading));
  Outcome<QList<AsnInfo>> more = co_await outcomeOf(
      repository_.listAsns(kPageSize, page + 1, keyword_, status_.value_or(QString())));
  if (!guard || !lists_.isNewest(ticket)) co_return;
  if (!more.failed()) {
    const auto* current = std::get_if<AsnListReady>(&state());
    if (!current) co_return;
    page_ = page + 1;
    AsnListReady next = *current;
    next.items += *more;
    next.hasMore = fillsPage(*more);
    next.loadingMore = false;
    publish(std::move(next));
    co_return;
  }
  const QString key = messageKeyOf(more.error());
  const auto* current = std::get_if<AsnListReady>(&state());
  if (!current) co_return;
  // A further page that failed keeps the list and hasMore, so scrolling tries it again; only an
  // error that is no notice failure (a reply that cannot be read) is worth a word.
  AsnListReady kept = *current;
  kept.loadingMore = false;
  if (!failedWith<AsnFailure>(more.error())) kept.message = key;
  publish(std::move(kept));
}

QCoro::Task<std::optional<AsnInfo>> AsnCubit::lookupByNumber(QString number) {
  number = number.trimmed();
  if (number.isEmpty()) co_return std::nullopt;
  CoGuard guard(this);
  // The newest look-up wins; the list and its reads go on meanwhile, since a notice found is
  // opened on a page of its own and the list stays as it is beneath it.
  const RequestGenerations::Ticket ticket = lookups_.begin();
  Outcome<AsnInfo> asn = co_await outcomeOf(repository_.getByNumber(number));
  if (!guard || !lookups_.isNewest(ticket)) co_return std::nullopt;
  if (!asn.failed()) co_return asn.take();
  if (failedWith<AsnNotFoundFailure>(asn.error())) {
    // The search is a list of its own: it replaces whatever list read was on its way.
    const RequestGenerations::Ticket listed = lists_.begin();
    listTicket_ = listed;
    co_await fallbackSearch(number, listed);
    co_return std::nullopt;
  }
  lookupFailed(messageKeyOf(asn.error()));
  co_return std::nullopt;
}

void AsnCubit::lookupFailed(const QString& key) {
  const auto* shown = std::get_if<AsnListReady>(&state());
  if (!shown) {
    publish(AsnFailureState{key});
    return;
  }
  // The list stays with what waits for its rows; the look-up's outcome is told.
  AsnListReady kept = *shown;
  kept.message = key;
  publish(std::move(kept));
}

QCoro::Task<void> AsnCubit::fallbackSearch(QString number, RequestGenerations::Ticket ticket) {
  CoGuard guard(this);
  Outcome<QList<AsnInfo>> items =
      co_await outcomeOf(repository_.listAsns(kPageSize, 1, number, QString()));
  if (!guard || !lists_.isNewest(ticket)) co_return;
  if (items.failed()) {
    // Whatever stopped the search, the number was not found; a reply that cannot be read is
    // still said to be one.
    const QString key = messageKeyOf(items.error());
    lookupFailed(failedWith<AsnFailure>(items.error()) ? AsnNotFoundFailure().messageKey() : key);
    co_return;
  }
  if (items->isEmpty()) {
    lookupFailed(AsnNotFoundFailure().messageKey());
    co_return;
  }
  page_ = 1;
  keyword_ = number;
  status_.reset();
  const bool more = fillsPage(*items);
  publish(AsnListReady{items.take(), number, QString(), more, false, kSearchFallbackKey});
  tellRecordsRead();
}

QCoro::Task<void> AsnCubit::refreshDetail(qint64 id) {
  // An action in flight reads the notice itself once it has ended; a read now would show the
  // notice idle and offer the action again meanwhile.
  if (busy()) co_return;
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = details_.begin();
  publish(AsnLoading{});
  Outcome<AsnInfo> asn = co_await outcomeOf(repository_.getById(id));
  if (!guard || !details_.isNewest(ticket)) co_return;
  if (asn.failed()) {
    publish(AsnFailureState{messageKeyOf(asn.error())});
    co_return;
  }
  publish(AsnDetailReady{asn.take(), false, std::nullopt});
  tellRecordsRead();
}

QCoro::Task<bool> AsnCubit::rereadDetail(qint64 id) {
  if (busy()) co_return true;
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = details_.begin();
  Outcome<AsnInfo> asn = co_await outcomeOf(repository_.getById(id));
  // A failure outside the family is logged, also when the answer comes too late to be shown.
  const std::optional<QString> failure =
      asn.failed() ? std::optional(messageKeyOf(asn.error())) : std::nullopt;
  if (!guard || !details_.isNewest(ticket) || busy()) co_return true;
  // The notice shown stays (the queue's watch tells the failure); the next read (a reload, the
  // next action) tries again.
  if (failure) co_return !std::holds_alternative<AsnDetailReady>(state());
  publish(AsnDetailReady{asn.take(), false, std::nullopt});
  tellRecordsRead();
  co_return true;
}

std::optional<AsnDetailReady> AsnCubit::beginAction() {
  const auto* ready = std::get_if<AsnDetailReady>(&state());
  if (!ready || ready->busy) return std::nullopt;
  AsnDetailReady start = *ready;
  start.message.reset();
  publish(AsnDetailReady{start.asn, true, std::nullopt});
  return start;
}

QCoro::Task<bool> AsnCubit::finishAction(AsnDetailReady start, std::exception_ptr error,
                                         RequestGenerations::Ticket ticket) {
  CoGuard guard(this);
  const bool done = !error;
  if (!done) {
    // Refused or stored offline: the notice as it was shown, with the failure's message. A
    // failure page would hide the notice the user is working on, and for a receipt stored offline
    // invite a second one. A refusal is told in the server's words where it gave any.
    publish(AsnDetailReady{start.asn, false, messageKeyOf(error)}, refusalReason(error));
    co_return false;
  }
  Outcome<AsnInfo> asn = co_await outcomeOf(repository_.getById(start.asn.id));
  if (!guard || !details_.sameSession(ticket)) co_return done;
  if (asn.failed()) {
    // The action went through; what could not be read is the notice after it. Its failure takes
    // the notice's place, which offers to read it again, not to repeat the action.
    publish(AsnFailureState{messageKeyOf(asn.error())});
  } else {
    publish(AsnDetailReady{asn.take(), false, std::nullopt});
    tellRecordsRead();
  }
  co_return done;
}

QCoro::Task<bool> AsnCubit::receive(qint64 asnId, QList<ReceiveLineDraft> lines) {
  const std::optional<AsnDetailReady> start = beginAction();
  if (!start) co_return false;
  const Posting posting = startPosting();
  const RequestGenerations::Ticket ticket = details_.begin();
  CoGuard guard(this);
  const auto sent =
      co_await outcomeOf(repository_.receive(asnId, start->asn.warehouseCode, std::move(lines)));
  if (!guard || !details_.sameSession(ticket)) co_return !sent.failed();
  co_return co_await finishAction(*start, sent.error(), ticket);
}

QCoro::Task<bool> AsnCubit::putaway(qint64 asnId, QList<PutawayLineDraft> lines) {
  const std::optional<AsnDetailReady> start = beginAction();
  if (!start) co_return false;
  const Posting posting = startPosting();
  const RequestGenerations::Ticket ticket = details_.begin();
  CoGuard guard(this);
  const auto sent = co_await outcomeOf(repository_.putaway(asnId, std::move(lines)));
  if (!guard || !details_.sameSession(ticket)) co_return !sent.failed();
  co_return co_await finishAction(*start, sent.error(), ticket);
}

QCoro::Task<void> AsnCubit::confirmDeclareNames(qint64 asnId, QList<DeclareNameLine> lines) {
  const std::optional<AsnDetailReady> start = beginAction();
  if (!start) co_return;
  const Posting posting = startPosting();
  const RequestGenerations::Ticket ticket = details_.begin();
  CoGuard guard(this);
  const auto sent = co_await outcomeOf(repository_.confirmDeclareNames(asnId, std::move(lines)));
  if (!guard || !details_.sameSession(ticket)) co_return;
  co_await finishAction(*start, sent.error(), ticket);
}

QCoro::Task<QList<LocationInfo>> AsnCubit::listLocations(QString warehouseCode) {
  co_return co_await repository_.listLocations(std::move(warehouseCode));
}

void AsnCubit::clearMessage() {
  if (const auto* list = std::get_if<AsnListReady>(&state()); list && list->message) {
    AsnListReady cleared = *list;
    cleared.message.reset();
    publish(std::move(cleared));
  } else if (const auto* detail = std::get_if<AsnDetailReady>(&state());
             detail && detail->message) {
    AsnDetailReady cleared = *detail;
    cleared.message.reset();
    publish(std::move(cleared));
  }
}
