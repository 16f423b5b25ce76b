/*
 * Turns a SerialInfo into the page's texts, line lists, link targets and history. A fixed table
 * maps each known status wire value to a catalog text getter and a palette colour. Card, archive
 * and timeline lines share one builder for the SKU, lot, warehouse and location lines. All labels
 * are read from the catalog at call time, so callers rebuild their lists when the language
 * changes.
 */
#include "features/serial/presentation/serial_page_rules.h"

#include "l10n/s.h"

namespace serial_rules {

namespace {

struct StatusLook {
  const char* wire;
  QString (S::*text)() const;
  StatusPalette::Color tone;
};

// Looking up a status is a linear search of these five entries by exact wire text.
const StatusLook kStatuses[] = {
    {"SERIAL_IN_STOCK", &S::serialStatusInStock, StatusPalette::SignalGreen},
    {"SERIAL_PICKED", &S::serialStatusPicked, StatusPalette::SignalBlue},
    {"SERIAL_SHIPPED", &S::serialStatusShipped, StatusPalette::SignalGrey},
    {"SERIAL_SCRAPPED", &S::serialStatusScrapped, StatusPalette::SignalRed},
    {"SERIAL_CANCELLED", &S::serialStatusCancelled, StatusPalette::SignalOrange},
};

// Both an absent status and a value not in the table give nullptr.
const StatusLook* lookOf(const std::optional<QString>& status) {
  if (!status) return nullptr;
  for (const StatusLook& look : kStatuses)
    if (*status == QLatin1String(look.wire)) return &look;
  return nullptr;
}

QString labelled(const QString& label, const QString& value) {
  return label + QStringLiteral(": ") + value;
}

}  // namespace

QString statusText(const std::optional<QString>& status) {
  const StatusLook* look = lookOf(status);
  // For example, "SERIAL_PICKED" gives the picked text, while an unmatched value gives "-".
  return look ? (S::of().*(look->text))() : QStringLiteral("-");
}

StatusPalette::Color statusTone(const std::optional<QString>& status) {
  const StatusLook* look = lookOf(status);
  // An unknown or absent status shows orange, the same colour as cancelled.
  return look ? look->tone : StatusPalette::SignalOrange;
}

namespace {

// SKU, lot (when present), warehouse and location (when above 0, written by `location`).
QList<Line> whatAndWhere(const SerialInfo& info, const QString& locationPrefix) {
  const S& s = S::of();
  QList<Line> lines{{QStringLiteral("sku"), s.serialSku(), info.skuCode, {}}};
  if (info.lotName) lines << Line{QStringLiteral("lot"), s.serialLot(), *info.lotName, {}};
  lines << Line{QStringLiteral("warehouse"), s.serialWarehouse(), info.warehouseCode, {}};
  // With locationId 42 the value is "42" for the card and "#42" for the archive rows. An id of 0
  // or below adds no line.
  if (info.locationId > 0)
    lines << Line{QStringLiteral("location"),
                  s.serialLocation(),
                  locationPrefix + QString::number(info.locationId),
                  {}};
  return lines;
}

}  // namespace

QList<Line> cardLines(const SerialInfo& info) {
  const S& s = S::of();
  // An empty prefix shows the location id bare.
  QList<Line> lines = whatAndWhere(info, QString());
  if (info.asnId > 0)
    lines << Line{QStringLiteral("asn"), s.serialAsn(), QString::number(info.asnId), {}};
  if (info.pickingId > 0)
    lines << Line{
        QStringLiteral("picking"), s.serialPicking(), QString::number(info.pickingId), {}};
  return lines;
}

QList<Line> archiveRows(const SerialInfo& info) {
  return whatAndWhere(info, QStringLiteral("#"));
}

QList<Line> timeline(const SerialInfo& info) {
  const S& s = S::of();
  QString where = labelled(s.serialWarehouse(), info.warehouseCode);
  // With warehouse "WH1" and location 42 this reads "<warehouse label>: WH1 · <location label>:
  // #42".
  if (info.locationId >= 1)
    where += QStringLiteral(" · ") + s.serialLocation() + QStringLiteral(": #") +
             QString::number(info.locationId);
  // The current node has no tone, so it shows in the theme's accent.
  QList<Line> nodes{{QStringLiteral("current"),
                     s.serialTraceCurrent() + QStringLiteral(" · ") + statusText(info.status),
                     where, std::nullopt}};
  // Only records that came in through a notice get the registration node, which is coloured green.
  if (info.asnId > 0) {
    QString detail = s.serialAsn() + QStringLiteral(": #") + QString::number(info.asnId);
    if (info.lotName) detail += QStringLiteral(" · ") + labelled(s.serialLot(), *info.lotName);
    nodes << Line{QStringLiteral("registered"), s.serialTraceRegister(), detail,
                  StatusPalette::SignalGreen};
  }
  return nodes;
}

QString asnLinkText(const SerialInfo& info) {
  return info.asnId > 0 ? labelled(S::of().serialAsn(), QString::number(info.asnId)) : QString();
}

QString pickingLinkText(const SerialInfo& info) {
  return info.pickingId > 0 ? labelled(S::of().serialPicking(), QString::number(info.pickingId))
                            : QString();
}

QString asnLocation(const SerialInfo& info) {
  // The id is not checked here; the controller asks for this only when hasAsnLink holds.
  return QStringLiteral("/wms/asn/detail/") + QString::number(info.asnId);
}

QString pickingLocation() {
  // The picking's number is not known here: the outbound page opens without one chosen.
  return QStringLiteral("/wms/outbound");
}

QList<SerialInfo> withLookUp(QList<SerialInfo> history, const SerialInfo& found) {
  // Any older entry with the same id is dropped before the fresh record goes first. For example,
  // [B, A] after looking up A becomes [A, B]. The list has no length limit.
  history.removeIf([&](const SerialInfo& entry) { return entry.id == found.id; });
  history.prepend(found);
  return history;
}

}  // namespace serial_rules
