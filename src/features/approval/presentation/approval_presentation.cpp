/*
 * Turns an approval request's status, steps, business type and text fields into the words and
 * colours the list and detail pages show. Every status word goes through one lookup of the four
 * known statuses, so the list and the detail page differ only in what an unknown status shows
 * (empty text against the raw code) and in which palette shades they use. Business types are
 * looked up in the dictionary entries first, and each function has its own fallback when no label
 * is found.
 */
#include "features/approval/presentation/approval_presentation.h"

#include "core/themes/status_palette.h"
#include "core/utilities/format_utils.h"
#include "features/dict/domain/dict_label_resolver.h"
#include "l10n/s.h"

namespace approval_presentation {

namespace {

// Compared exactly, so "pending" in lower case matches none of the four.
const QString kPending = QStringLiteral("PENDING");
const QString kApproved = QStringLiteral("APPROVED");
const QString kRejected = QStringLiteral("REJECTED");
const QString kCancelled = QStringLiteral("CANCELLED");

// The catalog's name of one of the four statuses; nothing for any other.
std::optional<QString> knownStatusText(const QString& status) {
  // The catalog is fetched on each call, so the text is the one in force when the page asks.
  const S& s = S::of();
  if (status == kPending) return s.approvalStatusPending();
  if (status == kApproved) return s.approvalStatusApproved();
  if (status == kRejected) return s.approvalStatusRejected();
  if (status == kCancelled) return s.approvalStatusCancelled();
  return std::nullopt;
}

}  // namespace

QString statusLabel(const QString& status) {
  // value_or(QString()) gives an unknown status empty text, where detailStatusText keeps the code.
  return knownStatusText(status).value_or(QString());
}

QColor statusColor(const QString& status) {
  if (status == kPending) return StatusPalette::of(StatusPalette::SignalOrange);
  if (status == kApproved) return StatusPalette::of(StatusPalette::SignalGreen);
  if (status == kRejected) return StatusPalette::of(StatusPalette::SignalRed);
  // Any other status, CANCELLED or an unknown one, is grey.
  return StatusPalette::of(StatusPalette::SignalGrey);
}

QString detailStatusText(const QString& status) {
  return knownStatusText(status).value_or(status);
}

QColor detailStatusColor(const QString& status) {
  // The same mapping as statusColor, but with the plain shades rather than the Signal ones.
  if (status == kPending) return StatusPalette::of(StatusPalette::Orange);
  if (status == kApproved) return StatusPalette::of(StatusPalette::Green);
  if (status == kRejected) return StatusPalette::of(StatusPalette::Red);
  return StatusPalette::of(StatusPalette::Grey);
}

QColor stepColor() {
  return StatusPalette::of(StatusPalette::SignalBlue);
}

QColor approveColor() {
  return StatusPalette::of(StatusPalette::SignalGreen);
}

QColor rejectColor() {
  return StatusPalette::of(StatusPalette::SignalRed);
}

QColor detailRejectColor() {
  return StatusPalette::of(StatusPalette::Red);
}

QString stepText(const ApprovalInfo& info) {
  // A total of 0 or 1 gives no tag; step 2 of 3 gives "2/3".
  if (info.totalSteps <= 1) return {};
  return QString::number(info.currentStep) + QLatin1Char('/') + QString::number(info.totalSteps);
}

QString filterLabel(ApprovalFilter filter) {
  if (filter == ApprovalFilter::all) return S::of().approvalFilterAll();
  // A filter other than all goes through statusOf; one with no status gives the empty label.
  return statusLabel(statusOf(filter).value_or(QString()));
}

QString typeLabel(const QString& bizType, const DictEntries& entries, const QString& localeName) {
  const QString label = DictLabelResolver::labelByValue(bizType, entries, localeName);
  if (!label.isEmpty()) return label;
  // The names of the common codes, the same in both languages, for a dictionary that lacks them.
  const QString code = bizType.toUpper();
  if (code == QLatin1String("QUOTATION")) return QStringLiteral("报价审批");
  if (code == QLatin1String("CONTRACT")) return QStringLiteral("合同审批");
  if (code == QLatin1String("ORDER")) return QStringLiteral("订单审批");
  // An unlabelled unknown code gives empty text, unlike detailTypeLabel, which falls back to the
  // code.
  return {};
}

QString detailTypeLabel(const QString& bizType, const DictEntries& entries,
                        const QString& localeName) {
  // An empty code shows the em dash before the dictionary is asked.
  if (bizType.isEmpty()) return kEmDash.toString();
  const QString label = DictLabelResolver::labelByValue(bizType, entries, localeName);
  return label.isEmpty() ? bizType : label;
}

QString cardSubtitle(const ApprovalInfo& info, const DictEntries& entries,
                     const QString& localeName) {
  QStringList parts;
  const QString label = DictLabelResolver::labelByValue(info.bizType, entries, localeName);
  // The card has no fixed fallback names: a type without a dictionary label is simply left out.
  if (!label.isEmpty()) parts << label;
  const QString ref = info.bizRef.trimmed();
  if (!ref.isEmpty()) parts << ref;
  const QString head = parts.join(QStringLiteral(" · "));
  const QString summary = info.summary.trimmed();
  if (head.isEmpty()) return summary;
  // Label "L", reference "R" and summary "S" give "L · R\nS"; no label and no reference give "S";
  // all three empty give empty text.
  return summary.isEmpty() ? head : head + QLatin1Char('\n') + summary;
}

bool matchesSearch(const ApprovalInfo& info, const QString& query) {
  if (query.isEmpty()) return true;
  // The query is not trimmed, so its spaces must match too; status and business type are never
  // searched.
  const QString needle = query.toLower();
  return info.title.toLower().contains(needle) || info.bizRef.toLower().contains(needle) ||
         info.summary.toLower().contains(needle);
}

}  // namespace approval_presentation
