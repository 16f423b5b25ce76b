/*
 * Holds the serial page's state and turns it into what QML reads: properties derived from
 * SerialPageState, plus line and history models rebuilt on each published change. A look-up runs
 * as a detached coroutine. It publishes a loading state with the record and error cleared, awaits
 * the repository, and then publishes the outcome only if the controller still lives and no newer
 * look-up has begun.
 */
#include "features/serial/presentation/serial_page_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/errors/describe_failure.h"
#include "features/serial/domain/serial_repository.h"
#include "l10n/s.h"

SerialPageController::SerialPageController(SerialRepository& repository,
                                           std::function<quint64()> session, QObject* parent)
    : StateHolder(parent),
      repository_(repository),
      lookUps_(std::move(session)),
      cardLines_(new SerialLinesModel(this)),
      archiveRows_(new SerialLinesModel(this)),
      timeline_(new SerialLinesModel(this)),
      history_(new SerialHistoryModel(this)) {
  // The record's texts follow the language; the failure text keeps the language it failed in.
  connect(&S::of(), &S::languageChanged, this, [this] {
    // Line texts come from the catalog when the rows are built, so the rows are rebuilt here
    // instead of being re-read.
    refreshViews();
    if (!isClosed()) Q_EMIT stateChanged();
  });
}

// With no record, the three line models are emptied. The history model always mirrors
// state().history.
void SerialPageController::refreshViews() {
  if (isClosed()) return;
  const std::optional<SerialInfo>& current = state().current;
  cardLines_->setRows(current ? serial_rules::cardLines(*current) : QList<serial_rules::Line>());
  archiveRows_->setRows(current ? serial_rules::archiveRows(*current)
                                : QList<serial_rules::Line>());
  timeline_->setRows(current ? serial_rules::timeline(*current) : QList<serial_rules::Line>());
  history_->setRows(state().history);
}

void SerialPageController::publish(SerialPageState next) {
  // Models are refreshed only when StateCell::publish returns true.
  if (state_.publish(std::move(next))) refreshViews();
}

void SerialPageController::setNumber(const QString& number) {
  SerialPageState next = state();
  next.number = number;
  publish(std::move(next));
}

QString SerialPageController::serialNo() const {
  return hasRecord() ? state().current->serialNo : QString();
}

QString SerialPageController::statusText() const {
  return hasRecord() ? serial_rules::statusText(state().current->status) : QString();
}

QColor SerialPageController::statusTone() const {
  return hasRecord() ? StatusPalette::of(serial_rules::statusTone(state().current->status))
                     : QColor();
}

QString SerialPageController::asnLinkText() const {
  return hasRecord() ? serial_rules::asnLinkText(*state().current) : QString();
}

QString SerialPageController::asnLocation() const {
  return hasAsnLink() ? serial_rules::asnLocation(*state().current) : QString();
}

QString SerialPageController::pickingLinkText() const {
  return hasRecord() ? serial_rules::pickingLinkText(*state().current) : QString();
}

QString SerialPageController::pickingLocation() const {
  return serial_rules::pickingLocation();
}

QString SerialPageController::historyTitle() const {
  const qsizetype count = state().history.size();
  // With 3 entries the title is the catalog's count text for 3. With none it falls back to the
  // recent-title text.
  return count > 0 ? S::of().serialHistoryCount(int(count)) : S::of().serialRecentTitle();
}

void SerialPageController::lookUp() {
  detached(lookUpTask(state().number), QStringLiteral("serial look-up"));
}

void SerialPageController::lookUpHistoryRow(int row) {
  // An index outside the history is ignored, so a stale row from QML starts no look-up.
  if (row < 0 || row >= state().history.size()) return;
  setNumber(state().history.at(row).serialNo);
  lookUp();
}

QCoro::Task<void> SerialPageController::lookUpTask(QString text) {
  const QString number = text.trimmed();
  if (number.isEmpty()) co_return;
  auto guard = CoGuard(this);
  // The ticket is taken before awaiting, so a look-up started later makes this one's answer stale.
  const RequestGenerations::Ticket ticket = lookUps_.begin();
  {
    SerialPageState next = state();
    next.loading = true;
    next.error.reset();
    next.current.reset();
    publish(std::move(next));
  }
  std::optional<SerialInfo> found;
  try {
    found = co_await repository_.getByNumber(number);
  } catch (...) {
    // Unknown number, network, sign-in: all read the same on this page; what is no failed call
    // is logged.
    describeCallFailure(std::current_exception(), QStringLiteral("Serial look-up"), {});
  }
  // A superseded look-up drops its answer and leaves loading as the newer one set it, so only the
  // newest look-up clears it.
  if (!guard || !lookUps_.isNewest(ticket)) co_return;
  SerialPageState next = state();
  if (found) {
    next.current = *found;
    next.history = serial_rules::withLookUp(next.history, *found);
  } else {
    // Any thrown failure leaves `found` empty and ends here.
    next.error = S::of().serialNotFound();
  }
  next.loading = false;
  publish(std::move(next));
}
