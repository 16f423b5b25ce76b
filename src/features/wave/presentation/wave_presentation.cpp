#include "features/wave/presentation/wave_presentation.h"

#include <QUrl>

#include "l10n/s.h"

namespace wave_presentation {

namespace {

// The standard material palette's grey, orange, green and red.
constexpr QRgb kGrey = 0xFF9E9E9E;
constexpr QRgb kOrange = 0xFFFF9800;
constexpr QRgb kGreen = 0xFF4CAF50;
constexpr QRgb kRed = 0xFFF44336;

struct StatusLook {
  const QString& wire;
  QString (S::*label)() const;
  QRgb colour;
};

const StatusLook kStatuses[] = {
    {wave_status::kDraft, &S::waveStatusDraft, kGrey},
    {wave_status::kRunning, &S::waveStatusRunning, kOrange},
    {wave_status::kCompleted, &S::waveStatusCompleted, kGreen},
    {wave_status::kCancelled, &S::waveStatusCancelled, kRed},
};

const StatusLook* lookOf(const QString& status) {
  for (const StatusLook& look : kStatuses)
    if (look.wire == status) return &look;
  return nullptr;
}

const char* const kMessageKeys[] = {"waveNotFound", "waveRejected",      "waveUnauthorized",
                                    "waveNetwork",  "waveQueuedOffline", "waveUnknown",
                                    "waveRunDone",  "waveCancelled"};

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
  return QColor::fromRgba(look ? look->colour : kGrey);
}

QString actionLabel(const WaveInfo& wave) {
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
  return query.isEmpty() || wave.number.toLower().contains(query);
}

QString countsLine(const WaveInfo& wave) {
  const S& s = S::of();
  const int members = int(wave.members.size());
  const int pending = wave.pendingCount();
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
  return QColor::fromRgba(result.failed == 0 ? kGreen : kOrange);
}

QColor memberStateColor(const QString& state) {
  return QColor::fromRgba(state == QLatin1String("DONE") ? kGreen : kOrange);
}

QColor pendingColor() {
  return QColor::fromRgba(kOrange);
}

QColor completedColor() {
  return QColor::fromRgba(kGreen);
}

QString runLabel(const QString& status) {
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

QString outboundLocation(const QString& pickingNumber) {
  return QStringLiteral("/wms/outbound?number=") +
         QString::fromLatin1(QUrl::toPercentEncoding(pickingNumber));
}

QString detailLocation(qint64 waveId) {
  return QStringLiteral("/wms/wave/detail/") + QString::number(waveId);
}

}  // namespace wave_presentation
