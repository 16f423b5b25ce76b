#pragma once

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <memory>

#include "core/outbox/outbox_service.h"
#include "core/utilities/console.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/test_registry.h"

// Collects the plain console lines for the lifetime of the fixture.
class ConsoleCapture {
 public:
  ConsoleCapture() {
    setConsoleSink([this](const QString& line) { lines << line; });
  }
  ~ConsoleCapture() { setConsoleSink({}); }
  QStringList lines;
};

// Holds a replay until the test lets it go on.
class Gate : public QObject {
  Q_OBJECT
 public:
  void open() { Q_EMIT opened(); }
 Q_SIGNALS:
  void opened();
};

// A registry with an in-memory preference store, a settable signed-in user and clock, and
// handlers that record what they replay. Services made by `makeService` share the one store, as
// the runs of one installation do.
class OutboxFixture {
 public:
  OutboxFixture() {
    auto owned = std::make_unique<MemoryPreferenceStore>();
    store = owned.get();
    registry->registerSingleton<PreferenceStore>(std::move(owned));
  }

  std::unique_ptr<OutboxService> makeService() {
    return std::make_unique<OutboxService>([this] { return session; }, [this] { return micros; });
  }

  void signIn(qint64 userId) { session = OutboxSession{true, userId}; }
  void signOut() { session = OutboxSession{}; }

  // A handler that records "kind payload" and then runs `then` (which may throw).
  OutboxService::Handler recorder(const QString& kind, std::function<void()> then = {}) {
    return [this, kind, then](QJsonObject payload) -> QCoro::Task<void> {
      replayed << kind + QLatin1Char(' ') +
                      QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
      if (then) then();
      co_return;
    };
  }

  // A handler that records, waits for `gate`, then runs `then`.
  OutboxService::Handler gated(const QString& kind, Gate* gate, std::function<void()> then = {}) {
    return [this, kind, gate, then](QJsonObject) -> QCoro::Task<void> {
      replayed << kind;
      co_await qCoro(gate, &Gate::opened);
      if (then) then();
    };
  }

  // The stored records as JSON objects.
  QJsonArray storedRecords() const {
    return QJsonDocument::fromJson(store->values.value(OutboxService::kStoreKey).toUtf8()).array();
  }
  // The records that drains gave up on, as kept for support.
  QJsonArray droppedRecords() const {
    return QJsonDocument::fromJson(store->values.value(OutboxService::kDroppedKey).toUtf8())
        .array();
  }
  QStringList storedKinds() const {
    QStringList kinds;
    for (const QJsonValue& v : storedRecords()) kinds << v.toObject().value("kind").toString();
    return kinds;
  }

  ScopedTestRegistry registry;
  MemoryPreferenceStore* store = nullptr;
  OutboxSession session{true, 7};
  qint64 micros = 1700000000123456;
  QStringList replayed;
  ConsoleCapture console;
};
