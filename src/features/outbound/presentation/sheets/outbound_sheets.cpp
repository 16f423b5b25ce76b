/*
 * Runs each sheet as a detached coroutine. It takes a snapshot of the page's working picking and
 * claims a slot per kind in open_, so a repeated press is ignored. It then awaits the window's
 * sheet or confirmation and only afterwards hands the result to the page's cubit. After each await
 * it rechecks the CoGuard and whether the page is still shown, because either can go while the
 * user looks at the sheet. The sheet models live on the coroutine frame and end with it.
 */
#include "features/outbound/presentation/sheets/outbound_sheets.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/navigation/app_urls.h"
#include "core/utilities/logger.h"
#include "core/widgets/sheet_bindings.h"
#include "core/widgets/ui_steps.h"
#include "features/consumable/domain/consumable_repository.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "features/outbound/presentation/sheets/check_sheet_model.h"
#include "features/outbound/presentation/sheets/pack_sheet_model.h"
#include "l10n/s.h"

namespace {

const QString kCheckSheet = QStringLiteral("outbound.check");
const QString kPackSheet = QStringLiteral("outbound.pack");
// What the sheets close with when their confirmation went through.
const QString kConfirmed = QStringLiteral("confirm");

const SheetRegistration checkSheet(kCheckSheet, AppUrls::url(AppUrls::OutboundCheckSheet));
const SheetRegistration packSheet(kPackSheet, AppUrls::url(AppUrls::OutboundPackSheet));

// Gives no picking when the page is gone or closed, or when its cubit is not in the ready state.
// Otherwise it gives the ready state's working picking, which may itself be empty.
std::optional<OutboundPicking> workingOf(OutboundPageController* page) {
  if (!page || page->isClosed()) return std::nullopt;
  const auto* ready = std::get_if<OutboundReady>(&page->cubit().state());
  return ready ? ready->working : std::nullopt;
}

bool shown(const QPointer<OutboundPageController>& page) {
  return page && !page->isClosed();
}

// Messages of an open sheet: the page's, shown in place of the one on screen.
void sayOn(const QPointer<OutboundPageController>& page, const QString& text) {
  // A null pointer here means the page went while the sheet was open, and the message is dropped.
  if (page) page->tell(text, StateHolder::MessageKind::Warning);
}

}  // namespace

void OutboundSheets::openCheck(OutboundPageController* page) {
  detached(check(page), QStringLiteral("outbound check sheet"));
}

void OutboundSheets::openPack(OutboundPageController* page) {
  detached(pack(page), QStringLiteral("outbound pack sheet"));
}

void OutboundSheets::askCancel(OutboundPageController* page) {
  detached(cancel(page), QStringLiteral("outbound cancel"));
}

QCoro::Task<void> OutboundSheets::cancel(QPointer<OutboundPageController> page) {
  std::optional<OutboundPicking> picking = workingOf(page);
  if (!picking || page->locked()) co_return;
  UiSteps* steps = page->parts().steps;
  if (!steps) co_return;
  // The slot is keyed by kind, so a second cancel press while the question is up gets no slot and
  // returns.
  auto asked = open_.tryBegin(QStringLiteral("outbound.cancel"));
  if (!asked) co_return;
  auto guard = CoGuard(this);
  ConfirmRequest request{S::of().outboundCancelPickingTitle(picking->pickingNumber),
                         S::of().outboundCancelConfirm(), S::of().confirm(), S::of().cancel()};
  const bool yes = co_await steps->confirm(std::move(request));
  // Each await can outlast this object or the page, so the guard and shown() are checked again
  // before the cubit is touched. After that the picking is moved into the cancel call.
  if (!guard || !yes || !shown(page)) co_return;
  detached(page->cubit().cancel(std::move(picking)), QStringLiteral("outbound cancel"));
}

QCoro::Task<void> OutboundSheets::check(QPointer<OutboundPageController> page) {
  const std::optional<OutboundPicking> picking = workingOf(page);
  if (!picking) co_return;
  UiSteps* steps = page->parts().steps;
  if (!steps) co_return;
  auto opened = open_.tryBegin(kCheckSheet);
  if (!opened) co_return;
  auto guard = CoGuard(this);
  // The model lives on the coroutine frame, so it stays alive for the whole time the sheet is
  // shown and is passed to the sheet by address.
  OutboundCheckSheetModel model(*picking);
  connect(&model, &OutboundCheckSheetModel::messageRaised, this,
          [page](const QString& text) { sayOn(page, text); });
  const QString title = S::of().outboundCheckSheetTitle(picking->pickingNumber);
  const QVariant answer = co_await steps->sheet(kCheckSheet, title, &model);
  // allMatched is tested again here, so a confirm answer while any line is still short of its plan
  // does nothing.
  if (!guard || answer.toString() != kConfirmed || !model.allMatched() || !shown(page)) co_return;
  // The picking the sheet was opened for, whatever the page works on by now.
  detached(page->cubit().act(OutboundAction::check, std::nullopt, std::nullopt, *picking),
           QStringLiteral("outbound check"));
}

QCoro::Task<void> OutboundSheets::pack(QPointer<OutboundPageController> page) {
  const std::optional<OutboundPicking> picking = workingOf(page);
  if (!picking) co_return;
  // Copied: the page may go while the sheet gets ready.
  const OutboundPageParts parts = page->parts();
  if (!parts.steps) co_return;
  auto opened = open_.tryBegin(kPackSheet);
  if (!opened) co_return;
  auto guard = CoGuard(this);
  // Reading weights and consumables may take as long as the server does: the button shows it.
  std::optional<InFlight::Scope> preparing = page->preparing(OutboundPageController::Pack);

  // One look-up after the other; the resolver remembers, so reopening costs nothing.
  pack_sheet_rules::UnitWeights weights;
  // Codes already looked up are skipped, so a picking with one code on three lines asks only once.
  // When there is no resolver, the code gets no weight, and that carton's weight check is later
  // skipped.
  for (const OutboundMove& move : picking->moves) {
    if (weights.contains(move.productCode)) continue;
    std::optional<qint64> weight;
    if (parts.unitWeight) weight = co_await parts.unitWeight(move.productCode);
    // The guard is checked after every await in the loop and not only once at the end, because the
    // loop may await many times.
    if (!guard) co_return;
    weights.insert(move.productCode, weight);
  }
  if (!shown(page)) co_return;

  QList<ConsumableInfo> all;
  bool consumablesFailed = false;
  // A picking that is already PACKED is offered no consumables, so the list is not fetched for it.
  if (picking->state != QLatin1String("PACKED") && parts.consumables) {
    try {
      all = co_await parts.consumables->list();
    } catch (...) {
      Logger(QStringLiteral("outbound"))
          .d(QStringLiteral("consumable list failed: %1").arg(currentExceptionText()));
      consumablesFailed = true;
    }
    if (!guard) co_return;
  }
  if (!shown(page)) co_return;
  // Drops the preparing scope before either the sheet opens or the failure message shows.
  preparing.reset();
  // A sheet without the consumables would pack without issuing them: it does not open, and the
  // page says why.
  if (consumablesFailed) {
    page->tell(S::of().outboundConsumablesFailed(), StateHolder::MessageKind::Warning);
    co_return;
  }

  OutboundPackSheetModel model(*picking, weights,
                               pack_sheet_rules::offeredConsumables(*picking, all));
  connect(&model, &OutboundPackSheetModel::messageRaised, this,
          [page](const QString& text) { sayOn(page, text); });
  const QString title = S::of().outboundPackSheetTitle(picking->pickingNumber);
  const QVariant answer = co_await parts.steps->sheet(kPackSheet, title, &model);
  if (!guard || answer.toString() != kConfirmed || !shown(page)) co_return;
  const QList<PackCartonDraft> cartons = model.cartonDrafts();
  // Cartons without a box number produce no drafts, so a confirmed sheet where every box number is
  // blank sends nothing.
  if (cartons.isEmpty()) co_return;
  detached(page->cubit().act(OutboundAction::pack, cartons, model.consumableDrafts(), *picking),
           QStringLiteral("outbound pack"));
}
