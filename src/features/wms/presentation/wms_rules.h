#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/state/state_holder.h"
#include "core/themes/status_palette.h"
#include "features/wms/domain/wms_models.h"

// The workbench page's decisions, as plain functions.
namespace wms_rules {

constexpr int kRecentLimit = 5;

// The recent SKUs after looking `sku` up: in front, without repeats, at most
// kRecentLimit.
QStringList recordRecent(QStringList recent, const QString& sku);

// A key figure: its number, or "—" while it is not known.
QString figureText(std::optional<qint64> value);
// The pending count on an entry card ("3+") or a narrow tile ("3"); nothing for
// 0 or unknown.
QString badgeText(std::optional<qint64> count, bool wide);

// A lot's expiry as shown: the date part before the first "T"; none without an
// expiry.
std::optional<QString> expiryText(const std::optional<QString>& expiry);
// The catalog key and colour of a lot's status tag.
QString lotTagKey(const QString& lotStatus);
StatusPalette::Color lotTagColor(const QString& lotStatus);

// The type and state labels of a recent picking, joined by " · "; either left
// out when it has none. The state reads as the outbound page names it.
QString pickingSubtitle(const PickingRecord& picking);

// How a holder message is shown: success, info (queued) or error.
StateHolder::MessageKind messageKind(const QString& key);

// The warehouse as the switchers list it: code, " — ", name.
QString warehouseLabel(const WarehouseInfo& warehouse);

// The stocktake dialog's difference: a signed whole number other than 0 within the typed
// amount's limit (input::typedAmount), none otherwise.
std::optional<qint64> stocktakeDifference(const QString& text);
// The transfer dialog's quantity: a whole number above 0 within the typed amount's limit, none
// otherwise.
std::optional<qint64> transferQuantity(const QString& text);

// What waits in the offline queue for the stock of `productCode` in `warehouse`, as the stock
// card says it: "Waiting to send: Stocktake -2, Transfer +3" (a transfer counts out of the
// warehouse it leaves and into the one it reaches); empty when nothing waits for it.
QString waitingText(const WmsWaiting& waiting, const QString& warehouse,
                    const QString& productCode);

}  // namespace wms_rules
