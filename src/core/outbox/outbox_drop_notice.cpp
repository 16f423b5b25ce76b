/*
 * Words the offline queue's messages through the getters of S::of(). A kind becomes its operation
 * name through a fixed table, and distinct names are joined into the waiting text. A dropped
 * operation's notice becomes a warning, which is extended with its followers when there are any.
 */
#include "core/outbox/outbox_drop_notice.h"

#include <QHash>

#include "l10n/s.h"

QString outboxRecordNumber(const QJsonObject& payload) {
  // An absent or non-string "number" gives empty text, because QJsonValue::toString returns an
  // empty string for any non-string value.
  return payload.value(QLatin1String("number")).toString().trimmed();
}

QString outboxOperationName(const QString& kind) {
  using Name = QString (S::*)() const;
  // The table maps each kind to a getter of S, not to its text, so the getter runs on S::of() at
  // every call instead of being fixed at the table's first use.
  static const QHash<QString, Name> names = {
      {QStringLiteral("outbound.confirm"), &S::outboxKindOutboundConfirm},
      {QStringLiteral("outbound.pick"), &S::outboxKindOutboundPick},
      {QStringLiteral("outbound.check"), &S::outboxKindOutboundCheck},
      {QStringLiteral("outbound.pack"), &S::outboxKindOutboundPack},
      {QStringLiteral("outbound.validate"), &S::outboxKindOutboundValidate},
      {QStringLiteral("outbound.cancel"), &S::outboxKindOutboundCancel},
      {QStringLiteral("wave.run"), &S::outboxKindWaveRun},
      {QStringLiteral("wave.cancel"), &S::outboxKindWaveCancel},
      {QStringLiteral("cc.submit"), &S::outboxKindCcSubmit},
      {QStringLiteral("asn.receive"), &S::outboxKindAsnReceive},
      {QStringLiteral("asn.putaway"), &S::outboxKindAsnPutaway},
      {QStringLiteral("asn.serials"), &S::outboxKindAsnSerials},
      {QStringLiteral("wms.transfer"), &S::outboxKindWmsTransfer},
      {QStringLiteral("wms.stocktake"), &S::outboxKindWmsStocktake},
  };
  const auto found = names.constFind(kind);
  // A kind missing from the table is returned unchanged; for example, "x.y" is shown as "x.y".
  return found == names.constEnd() ? kind : (S::of().*(*found))();
}

QString outboxWaitingText(const QStringList& kinds) {
  QStringList names;
  for (const QString& kind : kinds) {
    const QString name = outboxOperationName(kind);
    // Kinds that share a name are listed once, in order of first appearance; an empty input list
    // gives empty text.
    if (!names.contains(name)) names << name;
  }
  return names.isEmpty() ? QString() : S::of().queueWaiting(names.join(QStringLiteral(", ")));
}

namespace {

QString dropWarning(const OutboxDropNotice& notice) {
  // A feature's own wording replaces the whole queue wording, but outboxDropWarning still appends
  // the followers to it.
  if (!notice.warning.isEmpty()) return notice.warning;
  const S& s = S::of();
  QString operation = outboxOperationName(notice.kind);
  if (const QString number = notice.number.trimmed(); !number.isEmpty())
    operation += QLatin1Char(' ') + number;
  // Only a server refusal carries a reason; an operation that could not be sent gets the shorter
  // wording.
  if (!notice.refusedByServer) return s.outboxDropUnsendable(operation);
  const QString reason = notice.reason.trimmed();
  return s.outboxDropRefused(operation, reason.isEmpty() ? s.outboxDropNoReason() : reason);
}

}  // namespace

QString outboxDropWarning(const OutboxDropNotice& notice) {
  const QString warning = dropWarning(notice);
  if (notice.followers.isEmpty()) return warning;
  return S::of().outboxDropWithFollowers(warning, notice.followers.join(QStringLiteral(", ")));
}
