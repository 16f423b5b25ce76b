/*
 * Holds the returns screens' decisions as free functions: status filtering, pill wording and
 * colours, partner and subtitle texts, detail sections, dispositions and retry pacing. Labels are
 * read from S on each call, so every result follows the current language. Status wire texts are
 * compared directly, and table and card pills share statusLook, passing only different fallback
 * colours.
 */
#include "features/rma/presentation/rma_rules.h"

#include <algorithm>

#include "core/utilities/format_utils.h"
#include "l10n/s.h"

namespace rma_rules {

namespace {

const QString kApproved = QStringLiteral("RMA_APPROVED");
const QString kReceiving = QStringLiteral("RMA_RECEIVING");
const QString kClosed = QStringLiteral("RMA_CLOSED");
const QString kDraft = QStringLiteral("RMA_DRAFT");
const QString kCancelled = QStringLiteral("RMA_CANCELLED");
const QString kSeparator = QStringLiteral(" · ");

// Only four statuses have a pill colour of their own; cancelled and any unknown text give nullopt.
std::optional<StatusLook> knownStatus(const QString& wire) {
  const S& s = S::of();
  if (wire == kDraft) return StatusLook{s.rmaStatusDraft(), StatusPalette::Grey};
  if (wire == kApproved) return StatusLook{s.rmaStatusApproved(), StatusPalette::Blue};
  if (wire == kReceiving) return StatusLook{s.rmaStatusReceiving(), StatusPalette::Orange};
  if (wire == kClosed) return StatusLook{s.rmaStatusClosed(), StatusPalette::Green};
  return std::nullopt;
}

StatusLook statusLook(const std::optional<QString>& statusWire, StatusPalette::Color other) {
  // A return with no status shows an em dash in the fallback colour.
  if (!statusWire) return {kEmDash.toString(), other};
  if (auto known = knownStatus(*statusWire)) return *known;
  // A cancelled return keeps the colour of a status with no pill of its own, but is named.
  if (*statusWire == kCancelled) return {S::of().rmaStatusCancelled(), other};
  // An unknown status is shown by its raw wire text.
  return {*statusWire, other};
}

bool hasCustomer(const RmaInfo& rma) {
  // A present but empty name counts as no customer.
  return rma.customerName && !rma.customerName->isEmpty();
}

}  // namespace

QList<FilterChoice> filterChoices() {
  const S& s = S::of();
  // The empty wire text is the All chip, and passes treats an empty status as any.
  return {{QString(), s.approvalFilterAll()},
          {kApproved, s.rmaStatusApproved()},
          {kReceiving, s.rmaStatusReceiving()},
          {kClosed, s.rmaStatusClosed()}};
}

bool passes(const RmaInfo& rma, const QString& statusWire, const QString& numberText) {
  if (!statusWire.isEmpty() && rma.statusWire() != statusWire) return false;
  const QString needle = numberText.trimmed();
  // The trimmed needle can match anywhere in the number, ignoring case: " ab " matches "RMA-AB12".
  return needle.isEmpty() || rma.rmaNumber.contains(needle, Qt::CaseInsensitive);
}

QList<RmaInfo> filtered(const QList<RmaInfo>& rmas, const QString& statusWire,
                        const QString& numberText) {
  QList<RmaInfo> shown;
  for (const RmaInfo& rma : rmas)
    if (passes(rma, statusWire, numberText)) shown.append(rma);
  return shown;
}

StatusLook tableStatus(const std::optional<QString>& statusWire) {
  return statusLook(statusWire, StatusPalette::Red);
}

StatusLook cardStatus(const std::optional<QString>& statusWire) {
  return statusLook(statusWire, StatusPalette::Grey);
}

QString tableAction(const std::optional<QString>& statusWire) {
  if (statusWire == kApproved) return S::of().rmaReceive();
  if (statusWire == kReceiving) return S::of().rmaActionContinue();
  // Any other status, or none, gives an empty label.
  return {};
}

QString partnerCell(const RmaInfo& rma) {
  return hasCustomer(rma) ? rma.partnerCode + kSeparator + *rma.customerName : rma.partnerCode;
}

QString cardSubtitle(const RmaInfo& rma) {
  return rma.warehouseCode + kSeparator + (hasCustomer(rma) ? *rma.customerName : rma.partnerCode);
}

QString headerSubtitle(const RmaInfo& rma) {
  QString text = rma.warehouseCode + kSeparator + rma.partnerCode;
  if (hasCustomer(rma)) text += kSeparator + *rma.customerName;
  return text;
}

bool offersReceive(const std::optional<QString>& statusWire) {
  return statusWire == kApproved || statusWire == kReceiving;
}

bool offersSettle(const std::optional<QString>& statusWire) {
  return statusWire == kReceiving;
}

QString receiveProgress(const RmaLineInfo& line) {
  // Received 3 of 5 with lot L7 gives "3/5  L7"; without a lot the two spaces remain at the end.
  return QString::number(line.receivedQty) + QLatin1Char('/') + QString::number(line.expectedQty) +
         QStringLiteral("  ") + line.lotName.value_or(QString());
}

QString settleSummary(const RmaLineInfo& line) {
  return S::of().rmaSettleSummary(QString::number(line.receivedQty),
                                  QString::number(line.disposedQty()));
}

QList<RmaDisposition> dispositions() {
  using D = RmaDisposition;
  // The order matters, because RmaLineModel treats index 0 as restock.
  return {D::restock, D::rework, D::scrap, D::returnSupplier};
}

QString dispositionLabel(RmaDisposition disposition) {
  const S& s = S::of();
  switch (disposition) {
    case RmaDisposition::restock:
      return s.rmaDispositionRestock();
    case RmaDisposition::rework:
      return s.rmaDispositionRework();
    case RmaDisposition::scrap:
      return s.rmaDispositionScrap();
    case RmaDisposition::returnSupplier:
      return s.rmaDispositionReturnSupplier();
  }
  // Reached only for a value outside the listed enumerators, which then gets an empty label.
  return {};
}

std::chrono::milliseconds retryDelay(int failures) {
  using namespace std::chrono_literals;
  std::chrono::milliseconds delay = 2s;
  // For 5 failures the delay goes 2, 4, 8, 16 and then 32 s, and the loop stops once it reaches 30
  // s. A huge count therefore cannot overflow, and 0 or a negative count gives 2 s.
  for (int i = 1; i < failures && delay < 30s; ++i) delay *= 2;
  // Clamps the overshoot, so 32 s becomes 30 s.
  return std::min<std::chrono::milliseconds>(delay, 30s);
}

}  // namespace rma_rules
