#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "features/outbound/domain/outbound_models.h"

// The decisions of the outbound page that do not need a screen: which card buttons show and work,
// which text a message key stands for, the next step of a picking and the wide table's filter.
namespace outbound_card_rules {

struct ButtonRule {
  bool shown = true;
  bool enabled = false;
  bool operator==(const ButtonRule&) const = default;
};

// The picking card's buttons. A locked card (something runs) disables every button, shown or not.
struct CardButtons {
  ButtonRule confirm;
  ButtonRule validate;
  ButtonRule pick;
  ButtonRule check;
  ButtonRule pack;
  ButtonRule photo;
  ButtonRule cartonPhotos;
  ButtonRule captureSn;
  ButtonRule viewPhotos;
  ButtonRule cancel;
  bool operator==(const CardButtons&) const = default;
};

// The number a submitted scan field looks up: its text without surrounding blanks, none when
// blank. The field is emptied either way.
std::optional<QString> scannedNumber(const QString& fieldText);

// The picking number the page opens with: the route's `number` query parameter, unchanged, when
// it is present and not empty.
std::optional<QString> openingNumber(const QVariantMap& queryParameters);

CardButtons cardButtons(const OutboundPicking& picking, bool locked);

// The catalog key of the text shown for a one-shot message key; a key the page does not know
// shows the unknown failure's text.
QString messageTextKey(const QString& messageKey);

// The label key of the wide table's next-step button, none for a finished, cancelled or unknown
// state.
std::optional<QString> nextStepKey(const QString& state);

// One state filter chip of the wide table: the filter it sets (empty: all states) and the catalog
// key of its text.
struct FilterChip {
  QString value;
  QString labelKey;
  bool operator==(const FilterChip&) const = default;
};

// The wide table's filter chips, in the order they show. Checked, packed and cancelled pickings
// have no chip of their own.
QList<FilterChip> filterChips();

// The recent pickings the wide table shows: all without a filter, else those in that state.
QList<OutboundPicking> filtered(const QList<OutboundPicking>& recent,
                                const std::optional<QString>& stateFilter);

// The outcome of a verify scan: the toast key and the highlighted code afterwards. A blank scan
// changes nothing (no toast, highlight kept).
struct VerifyOutcome {
  std::optional<QString> toastKey;
  std::optional<QString> highlighted;
  bool operator==(const VerifyOutcome&) const = default;
};

VerifyOutcome verifySku(const OutboundPicking& picking, const QString& scanned,
                        const std::optional<QString>& highlighted);

// The partner code, or an em dash when there is none.
QString consigneeText(const OutboundPicking& picking);

// The planned pieces over all moves of a picking.
qint64 plannedTotal(const OutboundPicking& picking);

}  // namespace outbound_card_rules
