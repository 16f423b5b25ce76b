#include "features/wave/presentation/wave_cubit.h"

#include "core/async/co_guard.h"
#include "core/async/outcome.h"
#include "core/async/read_pages_again.h"
#include "core/errors/describe_failure.h"
#include "features/wave/domain/wave_failure.h"
#include "features/wave/domain/wave_repository.h"

const QString WaveCubit::kRunDoneKey = QStringLiteral("waveRunDone");
const QString WaveCubit::kCancelledKey = QStringLiteral("waveCancelled");

namespace {

bool fillsPage(const QList<WaveInfo>& page) {
  return page.size() >= WaveRepository::kPageSize;
}

}  // namespace

WaveCubit::WaveCubit(WaveRepository& repository, std::function<quint64()> session, QObject* parent)
    : StateHolder(parent), repository_(repository), lists_(session), details_(session) {}

bool WaveCubit::hasMore() const {
  const auto* list = std::get_if<WaveListReady>(&state());
  return list && list->hasMore;
}

bool WaveCubit::loadingMore() const {
  const auto* list = std::get_if<WaveListReady>(&state());
  return list && list->loadingMore;
}

bool WaveCubit::busy() const {
  const auto* detail = std::get_if<WaveDetailReady>(&state());
  return detail && detail->busy;
}

QString WaveCubit::messageKeyOf(const std::exception_ptr& error) {
  return describeFailure(error, QStringLiteral("Wave"), WaveUnknownFailure().messageKey(),
                         failureMessageKey<WaveFailure>);
}

void WaveCubit::publish(WaveState next) {
  std::optional<QString> message;
  if (const auto* failure = std::get_if<WaveFailureState>(&next)) message = failure->message;
  if (const auto* detail = std::get_if<WaveDetailReady>(&next)) message = detail->message;
  if (state_.publish(std::move(next)) && message) Q_EMIT messageKeyRaised(*message);
}

QCoro::Task<void> WaveCubit::load(bool keepShown) {
  CoGuard guard(this);
  const int pageBefore = page_;
  page_ = 1;
  const RequestGenerations::Ticket ticket = lists_.begin();
  listTicket_ = ticket;
  keepShown = keepShown && std::holds_alternative<WaveListReady>(state());
  if (!keepShown) publish(WaveLoading{});
  Outcome<QList<WaveInfo>> items = co_await outcomeOf(repository_.listWaves(1));
  if (!guard || !lists_.isNewest(ticket)) co_return;
  if (items.failed()) {
    const QString key = messageKeyOf(items.error());
    const auto* shown = std::get_if<WaveListReady>(&state());
    if (!keepShown || !shown) {
      publish(WaveFailureState{key});
      co_return;
    }
    // The rows and what waits for them stay; the failure is told as any quiet read's.
    page_ = pageBefore;
    keepList();
    tellQuietReadFailed();
    co_return;
  }
  const bool more = fillsPage(*items);
  publish(WaveListReady{items.take(), more, false});
  tellRecordsRead();
}

QCoro::Task<void> WaveCubit::loadMore() {
  const auto* list = std::get_if<WaveListReady>(&state());
  if (!list || !list->hasMore || list->loadingMore) co_return;
  CoGuard guard(this);
  const int page = page_;
  // The list this page belongs to: a reload meanwhile makes the page late, and it is dropped.
  const RequestGenerations::Ticket ticket = listTicket_;
  WaveListReady loading = *list;
  loading.loadingMore = true;
  publish(std::move(loading));
  Outcome<QList<WaveInfo>> more = co_await outcomeOf(repository_.listWaves(page + 1));
  if (!guard || !lists_.isNewest(ticket)) co_return;
  if (!more.failed()) {
    const auto* current = std::get_if<WaveListReady>(&state());
    if (!current) co_return;
    page_ = page + 1;
    WaveListReady next{current->items + *more, fillsPage(*more), false};
    publish(std::move(next));
    co_return;
  }
  // A further page that failed leaves the list as it was, silently.
  messageKeyOf(more.error());
  if (const auto* current = std::get_if<WaveListReady>(&state())) {
    WaveListReady kept = *current;
    kept.loadingMore = false;
    publish(std::move(kept));
  }
}

QCoro::Task<bool> WaveCubit::rereadList() {
  if (failed()) {
    co_await load();
    co_return true;
  }
  if (!std::holds_alternative<WaveListReady>(state())) co_return true;
  CoGuard guard(this);
  // A newer list: a reload or a further page meanwhile drops the pages read here.
  const RequestGenerations::Ticket ticket = lists_.begin();
  listTicket_ = ticket;
  WaveRepository& repository = repository_;
  Outcome<PagesReadAgain<WaveInfo>> read = co_await outcomeOf(
      readPagesAgain<WaveInfo>(guard, page_, WaveRepository::kPageSize,
                               [&repository](int page) { return repository.listWaves(page); }));
  if (!guard || !lists_.isNewest(ticket)) co_return true;
  if (read.failed()) {
    // What is shown stays (the queue's watch tells the failure); a further page that this
    // reading made late is asked for again.
    messageKeyOf(read.error());
    keepList();
    co_return false;
  }
  page_ = read->pages;
  publish(WaveListReady{std::move(read->items), read->more, false});
  tellRecordsRead();
  co_return true;
}

void WaveCubit::keepList() {
  const auto* current = std::get_if<WaveListReady>(&state());
  if (!current || isClosed() || !current->loadingMore) return;
  WaveListReady kept = *current;
  kept.loadingMore = false;
  publish(std::move(kept));
}

QCoro::Task<void> WaveCubit::refreshDetail(qint64 id) {
  // A run or cancel in flight reads the wave itself once it has ended; a read now would show
  // the wave idle and offer the action again meanwhile.
  if (busy()) co_return;
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = details_.begin();
  publish(WaveLoading{});
  Outcome<WaveInfo> wave = co_await outcomeOf(repository_.getById(id));
  if (!guard || !details_.isNewest(ticket)) co_return;
  if (wave.failed()) {
    publish(WaveFailureState{messageKeyOf(wave.error())});
    co_return;
  }
  publish(WaveDetailReady{wave.take(), std::nullopt, false, std::nullopt});
  tellRecordsRead();
}

QCoro::Task<bool> WaveCubit::rereadDetail(qint64 id) {
  if (busy() || !std::holds_alternative<WaveDetailReady>(state())) co_return true;
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = details_.begin();
  Outcome<WaveInfo> wave = co_await outcomeOf(repository_.getById(id));
  // A failure outside the family is logged, also when the answer comes too late to be shown.
  const std::optional<QString> failure =
      wave.failed() ? std::optional(messageKeyOf(wave.error())) : std::nullopt;
  if (!guard || !details_.isNewest(ticket)) co_return true;
  const auto* shown = std::get_if<WaveDetailReady>(&state());
  // A run or cancel started meanwhile publishes what it reads itself.
  if (!shown || shown->busy) co_return true;
  // The wave shown stays (the queue's watch tells the failure).
  if (failure) co_return false;
  publish(WaveDetailReady{wave.take(), shown->lastResult, false, std::nullopt});
  tellRecordsRead();
  co_return true;
}

std::optional<WaveDetailReady> WaveCubit::beginAction() {
  const auto* ready = std::get_if<WaveDetailReady>(&state());
  if (!ready || ready->busy) return std::nullopt;
  WaveDetailReady start = *ready;
  publish(WaveDetailReady{start.wave, start.lastResult, true, std::nullopt});
  return start;
}

QCoro::Task<std::optional<WaveInfo>> WaveCubit::readAfterAction(qint64 id) {
  Outcome<WaveInfo> wave = co_await outcomeOf(repository_.getById(id));
  if (!wave.failed()) co_return wave.take();
  // The wave shown before stays; the action's own outcome is what the page reports.
  messageKeyOf(wave.error());
  co_return std::nullopt;
}

void WaveCubit::finishAction(const WaveDetailReady& start, std::optional<WaveInfo> wave,
                             std::optional<WaveRunResult> lastResult, QString message) {
  const auto* current = std::get_if<WaveDetailReady>(&state());
  const WaveDetailReady& base = current ? *current : start;
  const bool read = wave.has_value();
  publish(WaveDetailReady{wave ? std::move(*wave) : base.wave, std::move(lastResult), false,
                          std::move(message)});
  if (read) tellRecordsRead();
}

void WaveCubit::failAction(const WaveDetailReady& start, std::optional<WaveInfo> wave,
                           const std::exception_ptr& error) {
  const auto* current = std::get_if<WaveDetailReady>(&state());
  finishAction(start, std::move(wave), current ? current->lastResult : start.lastResult,
               messageKeyOf(error));
}

QCoro::Task<void> WaveCubit::run(qint64 id) {
  const std::optional<WaveDetailReady> start = beginAction();
  if (!start) co_return;
  const Posting posting = startPosting();
  // An older read still on its way must not cover what this run shows.
  const RequestGenerations::Ticket ticket = details_.begin();
  CoGuard guard(this);
  QString number = start->wave.id == id ? start->wave.number : QString();
  Outcome<WaveRunResult> result = co_await outcomeOf(repository_.run(id, std::move(number)));
  if (!guard || !details_.sameSession(ticket)) co_return;
  // The wave as it is now, after the run or its failure.
  std::optional<WaveInfo> wave = co_await readAfterAction(id);
  if (!guard || !details_.sameSession(ticket)) co_return;
  if (result.failed())
    failAction(*start, std::move(wave), result.error());
  else
    // The run took place: its counts and its success are shown even when the reading failed.
    finishAction(*start, std::move(wave), result.take(), kRunDoneKey);
}

QCoro::Task<void> WaveCubit::cancel(qint64 id) {
  const std::optional<WaveDetailReady> start = beginAction();
  if (!start) co_return;
  const Posting posting = startPosting();
  const RequestGenerations::Ticket ticket = details_.begin();
  CoGuard guard(this);
  QString number = start->wave.id == id ? start->wave.number : QString();
  const Outcome<void> cancelled = co_await outcomeOf(repository_.cancel(id, std::move(number)));
  if (!guard || !details_.sameSession(ticket)) co_return;
  if (cancelled.failed()) {
    failAction(*start, std::nullopt, cancelled.error());
    co_return;
  }
  std::optional<WaveInfo> wave = co_await readAfterAction(id);
  if (!guard || !details_.sameSession(ticket)) co_return;
  // The cancel took place: reported as such even when the reading after it failed.
  finishAction(*start, std::move(wave), std::nullopt, kCancelledKey);
}

void WaveCubit::clearMessage() {
  const auto* detail = std::get_if<WaveDetailReady>(&state());
  if (!detail || !detail->message) return;
  WaveDetailReady cleared = *detail;
  cleared.message.reset();
  publish(std::move(cleared));
}
