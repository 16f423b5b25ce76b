/*
 * Collects the pickings scanned for a loading list. scan starts a detached scanTask, which trims
 * the number and counts itself in lookups_ while the repository looks it up. It then checks the
 * answer with loadingScanRefusal against the list's line pickings, the pickings accepted so far
 * and the warehouse. Every change goes through publish, which rebuilds the row model and emits
 * changed, and results reach the page through the accepted and message signals.
 */
#include "features/loading/presentation/loading_scan_basket.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/errors/describe_failure.h"
#include "core/transport/http/api_exception.h"
#include "core/utilities/logger.h"
#include "features/loading/domain/loading_repository.h"
#include "features/loading/presentation/loading_texts.h"
#include "l10n/s.h"

LoadingScanBasket::LoadingScanBasket(LoadingRepository* repository, QObject* parent)
    : QObject(parent), repository_(repository), place_(LoadingScanPlace::creation), rows_(this) {}

LoadingScanBasket::LoadingScanBasket(LoadingRepository* repository, const LoadingListInfo& list,
                                     QObject* parent)
    : QObject(parent),
      repository_(repository),
      place_(LoadingScanPlace::addDialog),
      warehouseCode_(list.warehouseCode),
      rows_(this) {
  // The list's existing pickings count as taken, so scanning one of them again is refused.
  for (const LoadingLineInfo& line : list.lines) lineIds_ << line.pickingId;
}

QList<qint64> LoadingScanBasket::pickingIds() const {
  QList<qint64> ids;
  for (const ScannedPicking& picking : scanned_) ids << picking.id;
  return ids;
}

void LoadingScanBasket::setLocked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  Q_EMIT changed();
}

void LoadingScanBasket::scan(const QString& text) {
  detached(scanTask(text), QStringLiteral("loading picking scan"));
}

QCoro::Task<void> LoadingScanBasket::scanTask(QString text) {
  const QString number = text.trimmed();
  if (number.isEmpty()) co_return;
  auto guard = CoGuard(this);
  // The count rises before the first publish, so lookingUp shows at once. Overlapping scans keep
  // it true until the last answer arrives.
  ++lookups_;
  publish();
  std::optional<ScannedPicking> found;
  QString failure;
  try {
    // A missing repository becomes a failure message through the same catch as a failed call.
    if (!repository_) throw std::logic_error("no loading repository");
    found = co_await repository_->lookupPicking(number);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // A not-found error gets its own text. Any other error is described with the generic unknown
    // text as fallback.
    failure = isNotFound(error)
                  ? S::of().loadingPickingNotFound()
                  : describeCallFailure(error, QStringLiteral("Loading picking look-up"),
                                        S::of().loadingUnknown());
  }
  // When the guard reports false after the look-up, the task ends without touching any member.
  if (!guard) co_return;
  --lookups_;
  if (found) {
    // The taken list is built only after the answer arrives. So when one number is scanned twice,
    // the later answer sees the earlier picking already in scanned_.
    QList<qint64> taken = lineIds_ + pickingIds();
    if (const auto refusal = loadingScanRefusal(*found, taken, warehouseCode_, place_)) {
      failure = loadingScanRefusalText(*refusal);
    } else {
      // Only the creation page's first picking fixes the warehouse; a list keeps its own.
      if (place_ == LoadingScanPlace::creation && warehouseCode_.isEmpty())
        warehouseCode_ = found->fromWarehouseCode;
      scanned_ << *found;
    }
  }
  // Runs on failure too, so that lookingUp clears.
  publish();
  if (!failure.isEmpty()) {
    Q_EMIT message(failure, true);
  } else if (found) {
    Q_EMIT accepted();
    Q_EMIT message(S::of().loadingPickingAdded(found->pickingNumber), false);
  }
}

void LoadingScanBasket::remove(int row) {
  // Removal is refused while a look-up runs or the owner has locked the basket.
  if (!editable() || row < 0 || row >= scanned_.size()) return;
  scanned_.removeAt(row);
  publish();
}

void LoadingScanBasket::publish() {
  QList<LoadingRow> rows;
  rows.reserve(scanned_.size());
  for (const ScannedPicking& picking : scanned_)
    rows << LoadingRow{picking.id,
                       picking.pickingNumber,
                       picking.fromWarehouseCode + QStringLiteral("  ·  ") + picking.partnerCode,
                       {}};
  rows_.setRows(rows);
  Q_EMIT changed();
}
