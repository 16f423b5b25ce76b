/*
 * Drives the approvals list page by copying the cubit's ready rows into items_ and building both
 * the narrow card model and the wide table from them. The cards are filtered by the search text.
 * Every cubit state change and every language change rebuilds the rows, and the business-type
 * dictionary, loaded once, triggers one more rebuild. User actions arrive with the request id as
 * text and are resolved against items_ by find. They are then started on the cubit without
 * waiting, with a callback that shows a warning toast when the server refuses. Cancelling first
 * asks for confirmation through the UI steps.
 */
#include "features/approval/presentation/approval_page_controller.h"

#include <QPointer>
#include <QScopeGuard>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/l10n/catalog_lookup.h"
#include "core/layout/breakpoints.h"
#include "core/utilities/format_utils.h"
#include "core/widgets/ui_steps.h"
#include "core/widgets/widget_rules.h"
#include "features/approval/domain/approval_failure.h"
#include "features/approval/presentation/approval_page_support.h"
#include "features/approval/presentation/approval_presentation.h"
#include "l10n/s.h"

namespace ap = approval_presentation;

namespace {

QString currentLocale() {
  return CatalogLookup::shared().currentLocale();
}

// The type column captures copies of the dictionary entries and the locale, so the specs go stale
// when either changes; rebuildTable builds them anew on each call.
QList<EntityColumnSpec<ApprovalInfo>> tableColumns(const DictEntries& entries) {
  const QString locale = currentLocale();
  auto typeOf = [entries, locale](const ApprovalInfo& a) {
    return ap::typeLabel(a.bizType, entries, locale);
  };
  auto createdAt = [](const ApprovalInfo& a) { return a.createdAt.value_or(QString()); };
  using Spec = EntityColumnSpec<ApprovalInfo>;
  // Header texts are passed as functions that read S::of() each time they are called.
  Spec title{[] { return S::of().navApproval(); }, [](const ApprovalInfo& a) { return a.title; },
             [](const ApprovalInfo& a) { return EntitySortKey(a.title); }};
  title.expand = true;
  // Type sorts by the raw business code, not its label, so the order does not shift with the
  // language or the dictionary.
  Spec type{[] { return S::of().typeLabel(); },
            [typeOf](const ApprovalInfo& a) { return WidgetRules::valueOrDash(typeOf(a)); },
            [](const ApprovalInfo& a) { return EntitySortKey(a.bizType); }, typeOf};
  Spec ref{[] { return S::of().bizRefLabel(); },
           [](const ApprovalInfo& a) { return WidgetRules::valueOrDash(a.bizRef.trimmed()); }};
  Spec summary{[] { return S::of().remark(); },
               [](const ApprovalInfo& a) { return WidgetRules::valueOrDash(a.summary.trimmed()); }};
  // Status sorts by the wire name, so APPROVED comes before PENDING whatever the labels say.
  Spec status{[] { return S::of().statusLabel(); },
              [](const ApprovalInfo& a) { return ap::statusLabel(a.status); },
              [](const ApprovalInfo& a) { return EntitySortKey(a.status); },
              [](const ApprovalInfo& a) { return ap::statusLabel(a.status); }};
  status.keep = true;
  // Submitted shows the short date, but it sorts by the server's full text as sent.
  Spec submitted{[] { return S::of().submitTimeLabel(); },
                 [createdAt](const ApprovalInfo& a) {
                   return WidgetRules::valueOrDash(shortDate(createdAt(a)));
                 },
                 [createdAt](const ApprovalInfo& a) { return EntitySortKey(createdAt(a)); }};
  // The actions column carries no text of its own, only a fixed width.
  Spec actions{[] { return S::of().columnActions(); },
               [](const ApprovalInfo&) { return QString(); }};
  // Room for the two compact buttons in either language, and no more: the other columns give
  // way to it on a narrow window.
  actions.width = 172;
  return {title, type, ref, summary, status, submitted, actions};
}

}  // namespace

ApprovalPageController::ApprovalPageController(std::unique_ptr<ApprovalCubit> cubit, UiSteps* ui,
                                               std::function<void(const ApprovalInfo&)> openDetail,
                                               QObject* parent)
    : StateHolder(parent), cubit_(std::move(cubit)), ui_(ui), openDetail_(std::move(openDetail)) {
  // Only a change in the number of cards is relayed as cardsChanged.
  connect(&cards_, &KeyedListModelBase::countChanged, this, &ApprovalPageController::cardsChanged);
  connect(&CatalogLookup::shared(), &CatalogLookup::currentLocaleChanged, this, [this] {
    rebuildRows();
    Q_EMIT labelsChanged();
  });
  // Every cubit state change, including acting being switched on or off, rebuilds cards and table
  // from scratch.
  connect(cubit_.get(), &StateHolder::stateChanged, this, [this] {
    rebuildRows();
    Q_EMIT stateChanged();
  });
  // The first build covers a cubit that is already ready when the page is made.
  rebuildRows();
  detached(loadDictionary(), QStringLiteral("approval labels"));
}

ApprovalPageController::~ApprovalPageController() = default;

// The cubit is closed first, so a decision that finishes later sees isClosed and publishes
// nothing.
void ApprovalPageController::close() {
  cubit_->close();
  StateHolder::close();
}

QCoro::Task<void> ApprovalPageController::loadDictionary() {
  CoGuard guard(this);
  DictEntries entries = co_await approval_pages::loadBizTypes(cubit_->dictionary());
  if (!guard) co_return;
  entries_ = std::move(entries);
  // The flag is set even when the entries come back empty, so the page leaves its skeleton either
  // way.
  dictionaryLoaded_ = true;
  rebuildRows();
  Q_EMIT stateChanged();
}

PagePhase::Kind ApprovalPageController::body() const {
  // The skeleton stays until the dictionary has arrived and the cubit has left its initial and
  // loading states; only then is failure or ready chosen.
  if (!dictionaryLoaded_ || cubit_->loading()) return PagePhase::Loading;
  return cubit_->failed() ? PagePhase::Failure : PagePhase::Ready;
}

QStringList ApprovalPageController::filterLabels() const {
  QStringList out;
  // Labels are made by casting 0 to 4 to the filter, so their order matches filterIndex and
  // chooseFilter.
  for (int i = 0; i < kApprovalFilterCount; ++i) out << ap::filterLabel(ApprovalFilter(i));
  return out;
}

QColor ApprovalPageController::stepColor() {
  return ap::stepColor();
}

QColor ApprovalPageController::approveColor() {
  return ap::approveColor();
}

QColor ApprovalPageController::rejectColor() {
  return ap::rejectColor();
}

bool ApprovalPageController::usesTable(qreal windowWidth) {
  return Breakpoints::isWide(windowWidth);
}

void ApprovalPageController::toggleSearch() {
  // Closing the search also clears its text, so reopening it starts empty.
  searchOpen_ = !searchOpen_;
  if (!searchOpen_) searchText_.clear();
  Q_EMIT searchChanged();
  // Only the cards are rebuilt here; the table is left as it is.
  rebuildCards();
}

void ApprovalPageController::setSearchText(const QString& text) {
  const QString trimmed = text.trimmed();
  // Text that differs only in outer whitespace changes nothing and emits no signal.
  if (trimmed == searchText_) return;
  searchText_ = trimmed;
  Q_EMIT searchChanged();
  rebuildCards();
}

void ApprovalPageController::chooseFilter(int index) {
  // Indices outside the chips are ignored rather than cast to a value that is not a filter.
  if (index < 0 || index >= kApprovalFilterCount) return;
  detached(cubit_->setFilter(ApprovalFilter(index)), QStringLiteral("approval filter"));
}

void ApprovalPageController::refresh() {
  // A second pull while one runs is ignored until the first one ends.
  if (refreshing_) return;
  refreshing_ = true;
  Q_EMIT stateChanged();
  detached(
      [](ApprovalPageController* self, QPointer<ApprovalCubit> cubit) -> QCoro::Task<void> {
        const CoGuard guard(self);
        // The pull's spinner ends whatever the fetch did.
        const auto done = qScopeGuard([self, &guard] {
          if (!guard) return;
          self->refreshing_ = false;
          Q_EMIT self->stateChanged();
        });
        co_await cubit->refresh();
      }(this, cubit_.get()),
      QStringLiteral("approval refresh"));
}

void ApprovalPageController::retry() {
  // Retry runs a full load, which shows loading and goes back to the all filter.
  detached(cubit_->load(), QStringLiteral("approval reload"));
}

// Ids arrive as decimal text; text that does not parse gives no request, as does an id that is no
// longer listed. The returned pointer points into items_ and is valid only until the next
// rebuildRows.
const ApprovalInfo* ApprovalPageController::find(const QString& idText) const {
  bool ok = false;
  const qint64 id = idText.toLongLong(&ok);
  if (!ok) return nullptr;
  for (const ApprovalInfo& info : items_)
    if (info.id == id) return &info;
  return nullptr;
}

QVariantMap ApprovalPageController::tableRow(int row, int revision) const {
  // The revision is ignored here; it only changes the call's arguments, since tableRevision_ grows
  // by one on each rebuild.
  Q_UNUSED(revision);
  // Rows index into the unfiltered items_, so row 0 is the first request the server sent.
  if (row < 0 || row >= items_.size()) return {};
  const ApprovalInfo& info = items_.at(row);
  return {{QStringLiteral("idText"), QString::number(info.id)},
          {QStringLiteral("statusLabel"), ap::statusLabel(info.status)},
          {QStringLiteral("statusColor"), ap::statusColor(info.status)},
          {QStringLiteral("stepText"), ap::stepText(info)},
          {QStringLiteral("pending"), info.isPending()},
          {QStringLiteral("number"), info.bizRef.trimmed()}};
}

ApprovalCubit::OnRejected ApprovalPageController::rejectionNotice() {
  // Only a QPointer is held, so a refusal that arrives after the page is gone shows nothing; the
  // failure's kind is not read, and every refusal gives the same toast.
  return [self = QPointer(this)](const ApprovalFailure&) {
    if (self)
      self->raiseMessage(S::of().approvalActionRejected(), MessageKind::Warning, /*toast=*/true);
  };
}

void ApprovalPageController::approve(const QString& idText, const QString& comment) {
  const ApprovalInfo* info = find(idText);
  if (!info) return;
  detached(cubit_->approve(info->id, comment.trimmed(), rejectionNotice()),
           QStringLiteral("approval approve"));
}

void ApprovalPageController::reject(const QString& idText, const QString& comment) {
  const ApprovalInfo* info = find(idText);
  if (!info) return;
  detached(cubit_->reject(info->id, comment.trimmed(), rejectionNotice()),
           QStringLiteral("approval reject"));
}

void ApprovalPageController::confirmCancel(const QString& idText) {
  const ApprovalInfo* info = find(idText);
  // Only a pending request can be cancelled; any other is ignored before a dialog is shown.
  if (!info || !info->isPending()) return;
  detached(cancelAfterConfirm(info->id), QStringLiteral("approval cancel"));
}

QCoro::Task<void> ApprovalPageController::cancelAfterConfirm(qint64 id) {
  // Without UI steps no question can be asked, so nothing is cancelled.
  if (!ui_) co_return;
  CoGuard guard(this);
  const S& s = S::of();
  ConfirmRequest question{s.approvalCancel(), s.approvalCancelConfirm(), s.confirm(), s.cancel()};
  const bool yes = co_await ui_->confirm(std::move(question));
  // The page has gone meanwhile: nothing is cancelled.
  if (!guard || !yes || isClosed()) co_return;
  ApprovalCubit::OnRejected told = rejectionNotice();
  co_await cubit_->cancel(id, std::move(told));
}

void ApprovalPageController::openDetail(const QString& idText) {
  const ApprovalInfo* info = find(idText);
  // An unknown id or a missing opener both do nothing.
  if (info && openDetail_) openDetail_(*info);
}

void ApprovalPageController::rebuildRows() {
  const auto* ready = std::get_if<ApprovalReady>(&cubit_->state());
  // While a load runs or failed, the last rows stay behind the skeleton or the error.
  if (ready) items_ = ready->items;
  // Cards and table are rebuilt even when items_ kept its old rows, so language and dictionary
  // changes still reach them.
  rebuildCards();
  rebuildTable();
}

void ApprovalPageController::rebuildCards() {
  const QString locale = currentLocale();
  QList<ApprovalCardRow> rows;
  for (const ApprovalInfo& info : items_) {
    // Cards skip requests that do not match the search; the table keeps every item and is given
    // the same match function instead.
    if (!ap::matchesSearch(info, searchText_)) continue;
    rows << ApprovalCardRow{info.id,
                            info.title,
                            ap::statusLabel(info.status),
                            ap::statusColor(info.status),
                            ap::stepText(info),
                            ap::cardSubtitle(info, entries_, locale),
                            info.isPending(),
                            info.bizRef.trimmed()};
  }
  // The model updates cards by request id, so a card whose id stays keeps its place.
  cards_.setRows(rows);
}

void ApprovalPageController::rebuildTable() {
  table_.setRows<ApprovalInfo>(items_, tableColumns(entries_),
                               [](const ApprovalInfo& info, const QString& query) {
                                 return ap::matchesSearch(info, query);
                               });
  // The revision grows on each rebuild, and tableChanged tells QML to read the rows again.
  ++tableRevision_;
  Q_EMIT tableChanged();
}
