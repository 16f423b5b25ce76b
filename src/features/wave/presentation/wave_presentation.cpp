/*
 * Holds the wording, colours and small decisions that the wave pages share. Texts are read from
 * the S catalog on each call, so they follow the current language. Statuses are looked up in a
 * fixed table that pairs each wire value with a catalog getter and a palette colour. Message keys
 * are checked against a fixed list before the catalog is asked for them.
 */
#include "features/wave/presentation/wave_presentation.h"

#include <QUrl>

#include "core/errors/saved_for_later.h"
#include "core/state/saved_offline_kind.h"
#include "core/themes/status_palette.h"
#include "features/outbound/presentation/picking_state.h"
#include "features/wave/presentation/wave_cubit.h"
#include "l10n/s.h"

namespace wave_presentation {

namespace {

struct StatusLook {
  // A reference, so the table relies on the wave_status strings it points at for its whole life.
  const QString& wire;
  // A pointer to an S member function, called on S::of() at lookup time so that the label is in
  // the current language.
  QString (S::*label)() const;
  StatusPalette::Color colour;
};

const StatusLook kStatuses[] = {
    {wave_status::kDraft, &S::waveStatusDraft, StatusPalette::Grey},
    {wave_status::kRunning, &S::waveStatusRunning, StatusPalette::Orange},
    {wave_status::kCompleted, &S::waveStatusCompleted, StatusPalette::Green},
    {wave_status::kCancelled, &S::waveStatusCancelled, StatusPalette::Red},
};

// A linear search. A status that is not in the table gives nullptr, and each caller supplies its
// own fallback.
const StatusLook* lookOf(const QString& status) {
  for (const StatusLook& look : kStatuses)
    if (look.wire == status) return &look;
  return nullptr;
}

const char* const kMessageKeys[] = {
    "waveNotFound",      "waveRejected",           "waveUnauthorized", "waveNetwork",
    "waveQueuedOffline", "waveAlreadyWaiting",     "waveUnknown",      "waveRunDone",
    "waveCancelled",     "queuedServerUnavailable"};

QString separator() {
  return QStringLiteral(" · ");
}

QString count(const QString& label, qint64 n) {
  return label + QStringLiteral(": ") + QString::number(n);
}

}  // namespace

QString statusLabel(const QString& status) {
  const StatusLook* look = lookOf(status);
  return look ? (S::of().*(look->label))() : status;
}

QColor statusColor(const QString& status) {
  const StatusLook* look = lookOf(status);
  return StatusPalette::of(look ? look->colour : StatusPalette::Grey);
}

QString actionLabel(const WaveInfo& wave) {
  // Members are checked first, so a draft with no members gets the assign label rather than the
  // run label.
  if (wave.members.isEmpty()) return S::of().waveActionAssign();
  if (wave.status == wave_status::kDraft) return S::of().waveRun();
  if (wave.status == wave_status::kRunning) return S::of().waveRetry();
  return {};
}

QList<FilterChoice> filterChoices() {
  const S& s = S::of();
  return {{QString(), s.approvalFilterAll()},
          {wave_status::kDraft, s.waveStatusDraft()},
          {wave_status::kRunning, s.waveStatusRunning()},
          {wave_status::kCompleted, s.waveStatusCompleted()}};
}

QString normalizedQuery(const QString& typed) {
  return typed.trimmed().toLower();
}

bool matches(const WaveInfo& wave, const QString& status, const QString& query) {
  if (!status.isEmpty() && wave.status != status) return false;
  // The query is already lower-cased by normalizedQuery, and the number is lowered here. For
  // example, the query "w-00" matches the number "W-0012".
  return query.isEmpty() || wave.number.toLower().contains(query);
}

QString countsLine(const WaveInfo& wave) {
  const S& s = S::of();
  const int members = int(wave.members.size());
  const int pending = wave.pendingCount();
  // For example, 10 members with 4 pending give the counts 10, 4 and 6.
  return count(s.waveMemberCount(), members) + separator() + count(s.wavePending(), pending) +
         separator() + count(s.columnCompleted(), members - pending);
}

QString headerLine(const WaveInfo& wave) {
  const S& s = S::of();
  return count(s.waveMemberCount(), wave.members.size()) + separator() +
         count(s.wavePending(), wave.pendingCount());
}

QString resultText(const WaveRunResult& result) {
  const S& s = S::of();
  return s.waveRunResult() + QStringLiteral(": ") + s.waveRunSucceeded() + QLatin1Char(' ') +
         QString::number(result.succeeded) + separator() + s.waveRunFailed() + QLatin1Char(' ') +
         QString::number(result.failed);
}

QColor resultColor(const WaveRunResult& result) {
  // Any failure at all makes the box orange; only failed == 0 is green.
  return StatusPalette::of(result.failed == 0 ? StatusPalette::Green : StatusPalette::Orange);
}

QString memberStateText(const QString& state) {
  return picking_state::text(state);
}

QColor memberStateColor(const QString& state) {
  // Only the exact state "DONE" is green; every other state, including an unknown one, is orange.
  return StatusPalette::of(state == QLatin1String("DONE") ? StatusPalette::Green
                                                          : StatusPalette::Orange);
}

QColor pendingColor() {
  return StatusPalette::of(StatusPalette::Orange);
}

QColor completedColor() {
  return StatusPalette::of(StatusPalette::Green);
}

QString runLabel(const QString& status) {
  // Any status other than running, including an unknown one, gets the run label.
  return status == wave_status::kRunning ? S::of().waveRetry() : S::of().waveRun();
}

bool runEnabled(const WaveInfo& wave, bool busy) {
  return !busy && wave.canRun();
}

bool cancelEnabled(const WaveInfo& wave, bool busy) {
  return !busy && wave.status == wave_status::kDraft;
}

QString messageText(const QString& key) {
  for (const char* known : kMessageKeys)
    if (key == QLatin1String(known)) return S::of().byKey(key);
  return S::of().waveUnknown();
}

StateHolder::MessageKind messageKind(const QString& key) {
  if (key == WaveCubit::kRunDoneKey || key == WaveCubit::kCancelledKey)
    return StateHolder::MessageKind::Success;
  if (key == QLatin1String("waveQueuedOffline") || key == SavedForLater::serverUnavailableKey())
    return kSavedOfflineKind;
  return StateHolder::MessageKind::Error;
}

QString outboundLocation(const QString& pickingNumber) {
  // The picking number is percent-encoded so that characters such as "&" or spaces cannot break
  // the query string.
  return QStringLiteral("/wms/outbound?number=") +
         QString::fromLatin1(QUrl::toPercentEncoding(pickingNumber));
}

QString detailLocation(qint64 waveId) {
  return QStringLiteral("/wms/wave/detail/") + QString::number(waveId);
}

}  // namespace wave_presentation
