/*
 * Builds and drives one notice sheet. The constructor picks the lines by kind, writes them into
 * AsnSheetRows and, for a putaway sheet, starts reading locations in a coroutine held in
 * pendingLocations_. The QML setters map a view row to its line id through rows_.lineAt and store
 * the input under that id in receipt_, putaway_ or names_. submit launches submitTask, which runs
 * check against asn_forms, raises any problem as a message, and otherwise hands the drafts to the
 * submitter while busy_ is set. The location read and setLocation both end in showChoices, so each
 * row's locationIndex follows offered_ and the choice made.
 */
#include "features/asn/presentation/asn_sheet_model.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/errors/describe_failure.h"
#include "core/repositories/warehouse_locations.h"
#include "l10n/s.h"

namespace {

// "SKU（Remaining n）", and " · n waiting to send" inside when some of the line waits.
QString remainderHeading(const AsnLineInfo& line, const QString& word, qint64 remainder,
                         qint64 waiting) {
  // With line "A1", word "Remaining", remainder 3 and no waiting, the heading is "A1（Remaining
  // 3）". The parentheses are fullwidth.
  QString heading =
      line.skuCode + QStringLiteral("（") + word + QLatin1Char(' ') + QString::number(remainder);
  // A waiting count of zero or less adds nothing.
  if (waiting > 0) heading += QStringLiteral(" · ") + S::of().asnQtyWaiting(int(waiting));
  return heading + QStringLiteral("）");
}

}  // namespace

AsnSheetModel::AsnSheetModel(Kind kind, AsnInfo asn, Submitter submit, LocationSource locations,
                             AsnWaiting waiting, QObject* parent)
    : QObject(parent),
      kind_(kind),
      asn_(std::move(asn)),
      waiting_(std::move(waiting)),
      submit_(std::move(submit)) {
  const S& s = S::of();
  QList<AsnSheetRow> rows;
  switch (kind_) {
    case Receive:
      // The remainder shown is what toReceive leaves once the queued quantity is counted, and the
      // waiting part is what receivedOn reports for the line.
      for (const AsnLineInfo& line : asn_forms::receivableLines(asn_, waiting_))
        rows << AsnSheetRow{
            line.id,
            line.skuCode,
            remainderHeading(line, s.asnReceiveRemaining(), asn_forms::toReceive(line, waiting_),
                             waiting_.receivedOn(line.id)),
            {}};
      break;
    case Putaway:
      for (const AsnLineInfo& line : asn_forms::putawayLines(asn_, waiting_))
        rows << AsnSheetRow{
            line.id,
            line.skuCode,
            remainderHeading(line, s.asnPutawayRemaining(), asn_forms::toPutaway(line, waiting_),
                             waiting_.putawayOn(line.id)),
            {}};
      break;
    case Declare:
      // Each line opens with the name it already has, so confirming keeps what was declared.
      for (const AsnLineInfo& line : asn_.lines) {
        // A line without a snapshot starts empty, and names_ holds the same text, so check submits
        // it even if setName is never called.
        const QString name = line.declareNameSnapshot.value_or(QString());
        rows << AsnSheetRow{line.id, line.skuCode, line.skuCode, name};
        names_.insert(line.id, name);
      }
      break;
  }
  // The rows are set once, after all of them are built.
  rows_.setRows(rows);
  // Only a putaway sheet with a source reads locations; otherwise offered_ and locationNote_ stay
  // empty.
  if (kind_ == Putaway && locations) {
    // self and source are parameters rather than captures, so they live in the coroutine frame and
    // not in the lambda object, which ends with this statement.
    auto read = [](AsnSheetModel* self, LocationSource source) -> QCoro::Task<void> {
      CoGuard guard(self);
      QList<LocationInfo> all;
      bool failed = false;
      try {
        all = co_await source();
      } catch (...) {
        // No locations: every drop-down stays empty, and the sheet says why.
        failed = true;
      }
      // If the model was destroyed while the read ran, nothing of it is touched.
      if (!guard) co_return;
      // This runs after a failure too, with an empty list.
      self->offered_ = warehouse_locations::offered(all, self->asn_.warehouseCode);
      if (failed)
        self->locationNote_ = S::of().asnLocationsFailed();
      else if (self->offered_.isEmpty())
        self->locationNote_ = S::of().asnNoLocations(self->asn_.warehouseCode);
      Q_EMIT self->locationsChanged();
      self->showChoices();
    };
    // Kept so that locationsTask can await the read.
    pendingLocations_ = read(this, std::move(locations));
  }
}

QStringList AsnSheetModel::locationNames() const {
  QStringList names;
  for (const LocationInfo& location : offered_) names << location.name;
  return names;
}

void AsnSheetModel::setQuantity(int row, const QString& text) {
  const qint64 line = rows_.lineAt(row);
  // Receive and Declare sheets both store the quantity in receipt_.
  if (kind_ == Putaway)
    putaway_[line].quantity = text;
  else
    receipt_[line].quantity = text;
}

void AsnSheetModel::setQcFail(int row, bool fail) {
  receipt_[rows_.lineAt(row)].qcFail = fail;
}

bool AsnSheetModel::qcFail(int row) const {
  // An untouched line reads the default-constructed input's flag.
  return receipt_.value(rows_.lineAt(row)).qcFail;
}

void AsnSheetModel::setLot(int row, const QString& text) {
  receipt_[rows_.lineAt(row)].lot = text;
}

void AsnSheetModel::setExpiry(int row, const QString& text) {
  receipt_[rows_.lineAt(row)].expiry = text;
}

void AsnSheetModel::setSerials(int row, const QString& text) {
  receipt_[rows_.lineAt(row)].serials = text;
}

void AsnSheetModel::setLocation(int row, int index) {
  putaway_[rows_.lineAt(row)].locationId =
      index >= 0 && index < offered_.size() ? offered_.at(index).id : 0;
  showChoices();
}

void AsnSheetModel::showChoices() {
  QList<AsnSheetRow> rows = rows_.rows();
  for (int i = 0; i < rows.size(); ++i) rows[i].locationIndex = locationIndex(i);
  rows_.setRows(rows);
}

int AsnSheetModel::locationIndex(int row) const {
  const qint64 chosen = putaway_.value(rows_.lineAt(row)).locationId;
  for (int i = 0; i < offered_.size(); ++i)
    if (chosen > 0 && offered_.at(i).id == chosen) return i;
  return -1;
}

void AsnSheetModel::setName(int row, const QString& text) {
  names_[rows_.lineAt(row)] = text;
}

std::variant<QString, AsnSheetModel::Drafts> AsnSheetModel::check() const {
  switch (kind_) {
    case Receive: {
      auto checked = asn_forms::checkReceipt(asn_, receipt_, waiting_);
      if (!checked.ok()) return checked.message;
      return Drafts{std::move(checked.lines)};
    }
    case Putaway: {
      auto checked = asn_forms::checkPutaway(asn_, putaway_, offered_, waiting_);
      // Without any location to choose, asking for one would not say why.
      if (checked.message == S::of().asnLocationRequired() && !locationNote_.isEmpty())
        return locationNote_;
      if (!checked.ok()) return checked.message;
      return Drafts{std::move(checked.lines)};
    }
    case Declare:
      // Declare never fails here; its drafts come straight from names_.
      return Drafts{asn_forms::declareLines(asn_, names_)};
  }
  return QString();
}

void AsnSheetModel::submit() {
  // Runs the task without awaiting it; the label names it in reports.
  detached(submitTask(), QStringLiteral("notice sheet submit"));
}

QCoro::Task<void> AsnSheetModel::submitTask() {
  // A submit during a running one does nothing.
  if (busy_) co_return;
  std::variant<QString, Drafts> checked = check();
  if (const auto* problem = std::get_if<QString>(&checked)) {
    Q_EMIT messageRaised(*problem);
    co_return;
  }
  CoGuard guard(this);
  busy_ = true;
  Q_EMIT busyChanged();
  // Refused by default, so an escaped exception leaves the sheet open.
  Outcome outcome = Outcome::refused;
  try {
    Drafts drafts = std::get<Drafts>(std::move(checked));
    outcome = co_await submit_(std::move(drafts));
  } catch (...) {
    // The submitter words its own failures; whatever escaped it keeps the input.
    reportUnexpectedFailure(std::current_exception(), QStringLiteral("AsnSheetModel"));
  }
  // If the model went away during the call, nothing is touched.
  if (!guard) co_return;
  busy_ = false;
  Q_EMIT busyChanged();
  // Both done and queued close the sheet.
  if (outcome != Outcome::refused) Q_EMIT finished();
}

QCoro::Task<void> AsnSheetModel::locationsTask() {
  // A second call, or a sheet with no read, returns at once.
  if (!pendingLocations_) co_return;
  QCoro::Task<void> pending = std::move(*pendingLocations_);
  // The task is taken out before it is awaited, so it is awaited only once.
  pendingLocations_.reset();
  co_await std::move(pending);
}
