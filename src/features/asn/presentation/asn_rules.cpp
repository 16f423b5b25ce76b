/*
 * Small text and action rules for the notice screens: filter chips, row texts, which actions a
 * status allows, the line quantities text, scroll offsets and failure texts. Each text is built
 * from the catalog on every call.
 */
#include "features/asn/presentation/asn_rules.h"

#include <algorithm>

#include "core/utilities/format_utils.h"
#include "core/utilities/saturating_sum.h"
#include "l10n/s.h"

namespace asn_rules {

QList<FilterChoice> filterChoices() {
  const S& s = S::of();
  // An empty status stands for "all"; draft and cancelled notices have no chip of their own.
  return {{QString(), s.approvalFilterAll()},
          {asn_status::kAnnounced, s.asnStatusAnnounced()},
          {asn_status::kReceiving, s.asnStatusReceiving()},
          {asn_status::kCompleted, s.asnStatusCompleted()}};
}

QString etaText(const std::optional<QString>& expectedDate) {
  if (!expectedDate || expectedDate->isEmpty()) return kEmDash.toString();
  const qsizetype dot = expectedDate->indexOf(QLatin1Char('.'));
  // Everything from the first '.' on is dropped, for example the fractional seconds in
  // "08:00:00.500"; text without a dot is kept whole.
  return dot < 0 ? *expectedDate : expectedDate->left(dot);
}

QString expectedText(const AsnInfo& asn) {
  qint64 total = 0;
  // saturatingAdd stops the total from overflowing on very large quantities.
  for (const AsnLineInfo& line : asn.lines) total = saturatingAdd(total, line.expectedQty);
  return QString::number(total) + QStringLiteral(" 件 / ") + QString::number(asn.lines.size()) +
         QStringLiteral(" SKU");
}

QString subtitle(const AsnInfo& asn) {
  return asn.warehouseCode + QStringLiteral(" · ") + asn.partnerCode;
}

QString tableAction(const std::optional<QString>& status) {
  if (status == asn_status::kAnnounced) return S::of().asnActionReceive();
  if (status == asn_status::kReceiving) return S::of().asnActionContinue();
  return {};
}

Actions actionsFor(const std::optional<QString>& status) {
  const bool receiving = status == asn_status::kReceiving;
  // By position: the first field is true for announced or receiving, the second for receiving
  // only, and the third for anything but completed or cancelled, including no status. For example,
  // announced gives {true, false, true} and no status gives {false, false, true}.
  return {status == asn_status::kAnnounced || receiving, receiving,
          status != asn_status::kCompleted && status != asn_status::kCancelled};
}

bool showsQcFail(const AsnLineInfo& line) {
  // Any QC status other than pass, including an empty or unknown one, shows as failed.
  return line.qcStatus != asn_qc::kPass;
}

QString quantitiesText(const AsnLineInfo& line, qint64 waitingReceived, qint64 waitingPutaway) {
  const S& s = S::of();
  const QString dot = QStringLiteral(" · ");
  auto waiting = [&](qint64 quantity) {
    // The waiting part appears only for a count above 0, so a line with nothing queued shows the
    // plain expected, received and putaway figures.
    return quantity > 0 ? dot + s.asnQtyWaiting(int(quantity)) : QString();
  };
  return s.asnQtyExpected() + QLatin1Char(' ') + QString::number(line.expectedQty) + dot +
         s.asnQtyReceived() + QLatin1Char(' ') + QString::number(line.receivedQty) +
         waiting(waitingReceived) + dot + s.asnQtyPutaway() + QLatin1Char(' ') +
         QString::number(line.putawayQty) + waiting(waitingPutaway);
}

double locateOffset(int index, double maxScroll) {
  // A negative maxScroll is raised to 0, so the clamp's lower bound never exceeds its upper bound;
  // the result stays between 0 and the scroll limit.
  return std::clamp(double(index) * kLineExtent, 0.0, std::max(0.0, maxScroll));
}

QString listFailureText(const QString& key) {
  static const QStringList own{QStringLiteral("asnNotFound"), QStringLiteral("asnInvalidInput"),
                               QStringLiteral("asnUnauthorized"), QStringLiteral("asnNetwork")};
  // Any key outside this list falls back to the catalog's generic "asnUnknown" text.
  return S::of().byKey(own.contains(key) ? key : QStringLiteral("asnUnknown"));
}

}  // namespace asn_rules
