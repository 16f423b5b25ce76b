#include "core/outbox/outbox_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <chrono>

#include "core/async/co_guard.h"
#include "core/outbox/replay_failure.h"
#include "core/preference/preference_store.h"
#include "core/registry/service_registry.h"
#include "core/utilities/console.h"

const QString OutboxService::kStoreKey = QStringLiteral("OUTBOX_OPS_V1");
const QString OutboxService::kUnreadableKey = QStringLiteral("OUTBOX_OPS_V1_UNREADABLE");
const QString OutboxService::kDroppedKey = QStringLiteral("OUTBOX_DROPPED_V1");

namespace {

qint64 systemMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Milliseconds of a time in microseconds, rounded down (also before the epoch).
qint64 floorMillis(qint64 micros) {
  qint64 ms = micros / 1000;
  if (micros % 1000 < 0) --ms;
  return ms;
}

bool belongsTo(const OutboxOp& op, const OutboxSession& session) {
  return !op.userId || (session.userId && *op.userId == *session.userId);
}

}  // namespace

OutboxService::OutboxService(SessionSource session, MicrosClock clock, QObject* parent)
    : QObject(parent), session_(std::move(session)), clock_(std::move(clock)) {
  if (!clock_) clock_ = systemMicros;
  if (!session_) session_ = [] { return OutboxSession{}; };
}

QCoro::Task<void> OutboxService::init() {
  _syncPendingCount();
  co_return;
}

void OutboxService::registerHandler(const QString& kind, Handler handler) {
  handlers_[kind] = std::move(handler);
}

QCoro::Task<void> OutboxService::enqueue(QString kind, QJsonObject payload) {
  const OutboxSession session = session_();
  if (!session.signedIn || !session.userId) throw OutboxNoOwnerError();
  Loaded loaded = _load();
  OutboxOp op;
  const qint64 micros = clock_();
  op.id = nextId(micros);
  op.kind = std::move(kind);
  op.payload = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
  op.createdAt = QDateTime::fromMSecsSinceEpoch(floorMillis(micros), Qt::LocalTime);
  op.attempts = 0;
  op.userId = session.userId;
  loaded.ops.append(op);
  loaded.encoded.append(QByteArray());
  _save(loaded);
  setPendingCount(countFor(loaded.ops));
  co_return;
}

QCoro::Task<bool> OutboxService::drain() {
  if (busy_) co_return false;
  busy_ = true;
  CoGuard guard(this);
  // Cleared on every way out, a thrown store failure included, unless the service is gone.
  struct BusyReset {
    OutboxService* self;
    CoGuard& guard;
    ~BusyReset() {
      if (guard) self->busy_ = false;
    }
  } reset{this, guard};

  const QList<OutboxOp> queue = _load().ops;
  if (queue.isEmpty()) co_return true;

  bool result = true;
  for (const OutboxOp& stored : queue) {
    // Read at every step: a replay that fails for authentication signs the user out.
    const OutboxSession session = session_();
    if (!session.signedIn) break;
    if (!belongsTo(stored, session)) continue;

    const auto found = handlers_.find(stored.kind);
    if (found == handlers_.end()) {
      printLine(QStringLiteral("outbox: no handler for ") + stored.kind +
                QStringLiteral(", dropped"));
      dropStored(stored, stored, {stored.kind, false, {}});
      if (!guard) co_return false;
      continue;
    }

    OutboxOp op = stored;
    op.attempts += 1;
    const QJsonDocument payload = QJsonDocument::fromJson(op.payload.toUtf8());
    if (!payload.isObject()) {
      // Cannot be replayed by any handler, now or later.
      printLine(QStringLiteral("outbox: replay ") + op.kind +
                QStringLiteral(" rejected (payload is not a JSON object), dropped"));
      dropStored(stored, op, {op.kind, false, {}});
      if (!guard) co_return false;
      continue;
    }

    // A copy lives in this frame for the whole replay: a lambda coroutine reads its captures
    // from its closure, which must outlive the call even if the handler is replaced meanwhile.
    const Handler handler = found->second;
    std::exception_ptr error;
    try {
      co_await handler(payload.object());
    } catch (...) {
      error = std::current_exception();
    }
    if (!guard) co_return false;

    if (!error) {
      updateStored(stored, std::nullopt);
      continue;
    }
    const ReplayFailure failure = classifyReplayFailure(error);
    if (failure.rejection) {
      printLine(QStringLiteral("outbox: replay ") + op.kind + QStringLiteral(" rejected (") +
                failure.text + QStringLiteral("), dropped"));
      dropStored(stored, op, {op.kind, true, failure.reason});
      if (!guard) co_return false;
      continue;
    }
    printLine(QStringLiteral("outbox: replay ") + op.kind + QStringLiteral(" failed (") +
              failure.text + QStringLiteral("), kept"));
    updateStored(stored, op);
    result = false;
    break;
  }
  _syncPendingCount();
  co_return result;
}

void OutboxService::updateStored(const OutboxOp& op, const std::optional<OutboxOp>& replacement) {
  Loaded loaded = _load();
  for (qsizetype i = 0; i < loaded.ops.size(); ++i) {
    if (!loaded.ops[i].sameRecord(op)) continue;
    if (replacement) {
      loaded.ops[i] = *replacement;
      loaded.encoded[i] = QByteArray();
    } else {
      loaded.ops.removeAt(i);
      loaded.encoded.removeAt(i);
    }
    _save(loaded);
    setPendingCount(countFor(loaded.ops));
    return;
  }
}

void OutboxService::dropStored(const OutboxOp& stored, const OutboxOp& op,
                               const OutboxDropNotice& notice) {
  PreferenceStore& prefs = _prefs();
  // Kept first: a crash between the two writes leaves the operation in both places, never in
  // neither.
  QJsonArray dropped =
      QJsonDocument::fromJson(prefs.getString(kDroppedKey).value_or(QString()).toUtf8()).array();
  QJsonObject record = QJsonDocument::fromJson(op.toJson()).object();
  record.insert(QStringLiteral("droppedAt"), floorMillis(clock_()));
  record.insert(QStringLiteral("refused"), notice.refusedByServer);
  record.insert(QStringLiteral("reason"), notice.reason);
  dropped.append(record);
  prefs.setString(kDroppedKey,
                  QString::fromUtf8(QJsonDocument(dropped).toJson(QJsonDocument::Compact)));
  updateStored(stored, std::nullopt);
  Q_EMIT operationDropped(notice);
}

void OutboxService::sessionChanged() {
  _syncPendingCount();
}

int OutboxService::countFor(const QList<OutboxOp>& ops) const {
  const OutboxSession session = session_();
  if (!session.signedIn) return 0;
  return static_cast<int>(std::count_if(
      ops.begin(), ops.end(), [&](const OutboxOp& op) { return belongsTo(op, session); }));
}

QString OutboxService::nextId(qint64 now) {
  // Never below an id already issued or stored, so that ids stay unique and increasing when two
  // operations share a clock tick or the clock steps back.
  lastIdMicros_ = now > lastIdMicros_ ? now : lastIdMicros_ + 1;
  return QString::number(lastIdMicros_, 36);
}

OutboxService::Loaded OutboxService::_load() {
  const QString text = _prefs().getString(kStoreKey).value_or(QString());
  // Also the empty text before the first read: the cache starts as the empty queue.
  if (text == cachedText_) return cached_;
  if (text.isEmpty()) return {};

  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
  Loaded unreadable{{}, {}, text};
  if (parseError.error != QJsonParseError::NoError || !doc.isArray()) return unreadable;
  QList<OutboxOp> ops;
  const QJsonArray array = doc.array();
  ops.reserve(array.size());
  for (const QJsonValue& v : array) {
    if (!v.isObject()) return unreadable;
    auto op = OutboxOp::fromJson(v.toObject());
    if (!op) return unreadable;
    ops.append(std::move(*op));
  }
  // Stored ids count once, when their text is decoded: every later queue holds only them and ids
  // issued here.
  for (const OutboxOp& op : ops) {
    bool ok = false;
    const qint64 v = op.id.toLongLong(&ok, 36);
    if (ok && v > lastIdMicros_) lastIdMicros_ = v;
  }
  cachedText_ = text;
  // Records are encoded again only when they are written next.
  cached_ = Loaded{ops, QList<QByteArray>(ops.size()), std::nullopt};
  return cached_;
}

void OutboxService::_save(Loaded& queue) {
  PreferenceStore& prefs = _prefs();
  if (queue.unreadableText) {
    prefs.setString(kUnreadableKey, *queue.unreadableText);
    printLine(QStringLiteral("outbox: stored queue unreadable, copied to ") + kUnreadableKey);
    queue.unreadableText.reset();
  }
  qsizetype size = 2;
  for (qsizetype i = 0; i < queue.ops.size(); ++i) {
    // Only new or changed records are encoded; the others keep the text they were written with.
    if (queue.encoded[i].isEmpty()) queue.encoded[i] = queue.ops[i].toJson();
    size += queue.encoded[i].size() + 1;
  }
  QByteArray out;
  out.reserve(size);
  out.append('[');
  for (qsizetype i = 0; i < queue.encoded.size(); ++i) {
    if (i) out.append(',');
    out.append(queue.encoded[i]);
  }
  out.append(']');
  const QString text = QString::fromUtf8(out);
  // A write that throws leaves the cache as it was: it still holds the text it was read from.
  prefs.setString(kStoreKey, text);
  cachedText_ = text;
  cached_ = queue;
}

void OutboxService::_syncPendingCount() {
  setPendingCount(countFor(_load().ops));
}

PreferenceStore& OutboxService::_prefs() const {
  return locate<PreferenceStore>();
}

void OutboxService::setPendingCount(int count) {
  if (count == pendingCount_) return;
  pendingCount_ = count;
  Q_EMIT pendingCountChanged(count);
}
