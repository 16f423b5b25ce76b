/*
 * Runs application start-up against a temporary asset folder with in-memory stores and a fake
 * connectivity monitor reporting wifi. It checks which registry keys start-up registers and in
 * what order, and which services it creates at once. It also checks that operations stored by an
 * earlier run are replayed through a handler added by a StartupRegistrar. Configuration errors
 * must come back as exception messages in-process and as exit status 1 from the built program.
 * Fixture owns the .env file, the StartupEnvironment and a test registry for one test.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "core/bootstrap/startup_registrations.h"
#include "core/config/environments.h"
#include "core/logic/check_connectivity/connectivity_bloc.h"
#include "core/outbox/outbox_service.h"
#include "core/preference/language_list_repository.h"
#include "core/preference/user_preference_cache.h"
#include "core/repositories/user_auth_cache.h"
#include "core/transport/http/http_client.h"
#include "init.h"
#include "support/connectivity/fake_connectivity_monitor.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"
#include "support/test_registry.h"

namespace {

// A complete configuration; each failure row below changes or removes one line of it. SENTRY_DSN
// is present with an empty value.
const QByteArray kGoodEnv =
    "API_BASE_URL=http://127.0.0.1:9\nSSE_URL=http://127.0.0.1:9/app/v1/events\n"
    "AES_KEY=TarvoltDemoKey16\nSENTRY_DSN=\nCONNECTION_TIMEOUT=10\nRECEIVE_TIMEOUT=30\n";

// The registry keys in the order start-up registers them.
const QStringList kKeyOrder = {"PreferenceStore",      "SecretStore",
                               "UserAuthCache",        "UserLoginCache",
                               "UserPreferenceCache",  "LanguageListRepository",
                               "HttpClient",           "ApiClient",
                               "GlobalErrorNotifier",  "AuthRepository",
                               "DashboardRepository",  "DictRepository",
                               "WmsRepository",        "AsnRepository",
                               "ApprovalRepository",   "OutboundRepository",
                               "ProfileRepository",    "InboxRepository",
                               "InboxCubit",           "WaveRepository",
                               "CycleCountRepository", "TaskRepository",
                               "RmaRepository",        "LoadingRepository",
                               "ConsumableRepository", "SerialRepository",
                               "MfaRepository",        "SseClient",
                               "ProductNameResolver",  "ReturnRefreshNotifier",
                               "ConnectivityBloc",     "OutboxService"};

// Stands in for a feature that queues operations: it registers its handler on the outbox the way
// features do, without a registry key of its own. The handler records what it replays and, while
// `hold` is set, waits for `gate` before each replay.
struct ReplayProbe {
  // Static, because the handler lambda captures nothing yet must reach the test's state.
  static inline QStringList replayed;
  static inline bool hold = false;
  static inline Gate* gate = nullptr;
};
// The first step does nothing; the second takes the registry's OutboxService and adds the
// probe.replay handler to it.
const StartupRegistrar replayProbe({13, "ReplayProbe",
                                    [](ServiceRegistry&, const StartupEnvironment&) {},
                                    [](ServiceRegistry& registry) {
                                      registry.get<OutboxService>().registerHandler(
                                          "probe.replay",
                                          [](QJsonObject payload) -> QCoro::Task<void> {
                                            // While hold is set and a gate exists, each replay
                                            // suspends until Gate::opened fires, so the test can
                                            // count pending operations before any replay
                                            // completes.
                                            if (ReplayProbe::hold && ReplayProbe::gate)
                                              co_await qCoro(ReplayProbe::gate, &Gate::opened);
                                            ReplayProbe::replayed << payload.value("n").toString();
                                          });
                                    }});

// A test asset folder and stores in memory.
struct Fixture {
  explicit Fixture(const QByteArray& env = kGoodEnv) {
    // A null array means no .env file at all; an empty but non-null array would still write an
    // empty file.
    if (!env.isNull()) {
      QFile f(assets.filePath(".env"));
      if (f.open(QIODevice::WriteOnly)) f.write(env);
    }
    environment.assetDir = assets.path();
    environment.makePreferenceStore = [] { return std::make_unique<MemoryPreferenceStore>(); };
    environment.makeSecretStore = [] { return std::make_unique<MemorySecretStore>(); };
    environment.makeConnectivityMonitor = [] {
      return std::make_unique<FakeConnectivityMonitor>(QList<ConnectionKind>{ConnectionKind::wifi});
    };
    environment.outboxDatabasePath = assets.filePath("outbox.sqlite");
  }
  // Runs start-up; answers the failure's message, empty when it ended well.
  QString start() {
    // Only std::exception and its subclasses are caught; anything else thrown leaves start() and
    // ends the test.
    try {
      awaitTask(app_init::init(environment));
      return {};
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    }
  }

  // Declared first, so the folder is destroyed last, after the registry and environment that point
  // at its files.
  QTemporaryDir assets;
  StartupEnvironment environment;
  ScopedTestRegistry registry;
};

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Every key that exists is registered, in the table's order; the lazy ones are made only when
  // something needs them.
  void keysInOrderAndLazy() {
    Fixture f;
    QCOMPARE(f.start(), QString());
    // The expected list is kKeyOrder reduced to the registered keys. A key that start-up does not
    // yet register is only logged below. A registered key out of table order, or one not in the
    // table at all, fails the comparison.
    const QStringList order = f.registry->registrationOrder();
    QStringList expected;
    for (const QString& key : kKeyOrder)
      if (order.contains(key)) expected << key;
    QCOMPARE(order, expected);
    for (const char* key : {"PreferenceStore", "SecretStore", "UserAuthCache", "UserLoginCache",
                            "UserPreferenceCache", "LanguageListRepository", "HttpClient",
                            "ApiClient", "GlobalErrorNotifier", "AuthRepository", "SseClient",
                            "ProductNameResolver", "ReturnRefreshNotifier", "ConnectivityBloc"})
      QVERIFY2(order.contains(key), key);
    for (const QString& key : kKeyOrder)
      if (!order.contains(key)) qInfo("not registered yet: %s", qPrintable(key));

    // LanguageListRepository is registered but not yet built, while the caches and HTTP client are
    // built during start-up.
    QVERIFY(!f.registry->isCreated<LanguageListRepository>());
    QVERIFY(f.registry->isCreated<UserAuthCache>());
    QVERIFY(f.registry->isCreated<UserPreferenceCache>());
    QVERIFY(f.registry->isCreated<HttpClient>());
  }

  // Operations queued by an earlier run wait in the stored queue: start-up counts them before
  // anything else happens and replays them, in their order, through the handlers that the
  // features registered during start-up.
  void storedOperationsReplayedAtStart() {
    const qint64 user = 7;
    Fixture f;
    {
      // The earlier run, with the same user signed in.
      ScopedTestRegistry earlier;
      // The earlier run opens the same database file with a signed-in session. When the block
      // ends, this outbox and its registry are destroyed, and the three operations stay only in
      // the file.
      OutboxService outbox({f.environment.outboxDatabasePath}, [user] {
        return OutboxSession{true, user};
      });
      awaitTask(outbox.init());
      for (const char* n : {"first", "second", "third"})
        awaitTask(outbox.enqueue("probe.replay", {{"n", n}}));
    }

    // exp is now plus 3600 seconds, so the token for the same user is good for an hour; the secret
    // store start-up reads holds it with a refresh token.
    const QString token =
        makeTestJwt({{"uid", user}, {"exp", QDateTime::currentSecsSinceEpoch() + 3600}});
    f.environment.makeSecretStore = [token] {
      auto secrets = std::make_unique<MemorySecretStore>();
      secrets->values = {{"ACCESS_TOKEN", token}, {"REFRESH_TOKEN", "refresh"}};
      return secrets;
    };
    Gate gate;
    ReplayProbe::replayed.clear();
    // The gate holds every replay, so the count read right after start() returns is still 3.
    ReplayProbe::gate = &gate;
    ReplayProbe::hold = true;
    // Clears the static probe state when the test leaves, even through a failed check.
    const auto release = qScopeGuard([] {
      ReplayProbe::hold = false;
      ReplayProbe::gate = nullptr;
    });

    QCOMPARE(f.start(), QString());
    OutboxService& outbox = f.registry->get<OutboxService>();
    QCOMPARE(outbox.pendingCount(), 3);

    // hold is cleared before the gate opens: a replay already waiting resumes on opened, and any
    // replay that starts later skips the wait.
    ReplayProbe::hold = false;
    gate.open();
    QTRY_COMPARE(ReplayProbe::replayed, QStringList({"first", "second", "third"}));
    QTRY_COMPARE(outbox.pendingCount(), 0);
    QCOMPARE(OutboxDatabaseProbe(f.environment.outboxDatabasePath).ops().size(), 0);
  }

  void configurationFailures_data() {
    QTest::addColumn<QByteArray>("env");
    QTest::addColumn<QString>("error");  // part of the message; empty: start-up ends well
    // A default-constructed QByteArray is null, so the fixture writes no .env file for this row.
    QByteArray noFile;
    QTest::newRow("no configuration file") << noFile << ".env";
    // Dropping the key's last character gives 15 characters and adding one gives 17; each row
    // expects the length message for its own count.
    QTest::newRow("AES_KEY of 15")
        << QByteArray(kGoodEnv).replace("TarvoltDemoKey16", "TarvoltDemoKey1")
        << Environments::aesKeyLengthMessage(15);
    QTest::newRow("AES_KEY of 17")
        << QByteArray(kGoodEnv).replace("TarvoltDemoKey16", "TarvoltDemoKey167")
        << Environments::aesKeyLengthMessage(17);
    QTest::newRow("AES_KEY missing")
        << QByteArray(kGoodEnv).replace("AES_KEY=TarvoltDemoKey16\n", "") << "AES_KEY";
    QTest::newRow("API_BASE_URL missing")
        << QByteArray(kGoodEnv).replace("API_BASE_URL=http://127.0.0.1:9\n", "") << "API_BASE_URL";
    QTest::newRow("CONNECTION_TIMEOUT not a number")
        << QByteArray(kGoodEnv).replace("CONNECTION_TIMEOUT=10", "CONNECTION_TIMEOUT=ten")
        << "CONNECTION_TIMEOUT";
    QTest::newRow("RECEIVE_TIMEOUT missing")
        << QByteArray(kGoodEnv).replace("RECEIVE_TIMEOUT=30\n", "") << "RECEIVE_TIMEOUT";
    // An empty CONNECTION_TIMEOUT and a missing SENTRY_DSN both expect start-up to end well.
    QTest::newRow("CONNECTION_TIMEOUT empty")
        << QByteArray(kGoodEnv).replace("CONNECTION_TIMEOUT=10", "CONNECTION_TIMEOUT=") << "";
    QTest::newRow("SENTRY_DSN missing") << QByteArray(kGoodEnv).replace("SENTRY_DSN=\n", "") << "";
  }
  void configurationFailures() {
    QFETCH(QByteArray, env);
    QFETCH(QString, error);
    Fixture f(env);
    const QString message = f.start();
    // The row's text need only appear somewhere in the message.
    if (error.isEmpty())
      QCOMPARE(message, QString());
    else
      QVERIFY2(message.contains(error), qPrintable(message));
  }

  // The program itself: a configuration failure is told and ends it with status 1.
  void programExitsWithStatusOne_data() {
    QTest::addColumn<QByteArray>("env");
    QTest::addColumn<QString>("error");
    QTest::newRow("no configuration file") << QByteArray() << ".env";
    QTest::newRow("AES_KEY of 15")
        << QByteArray(kGoodEnv).replace("TarvoltDemoKey16", "TarvoltDemoKey1")
        << Environments::aesKeyLengthMessage(15);
  }
  void programExitsWithStatusOne() {
    QFETCH(QByteArray, env);
    QFETCH(QString, error);
    QTemporaryDir assets;
    // Unlike the fixture, here a .env file that cannot be opened fails the test.
    if (!env.isNull()) {
      QFile f(assets.filePath(".env"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(env);
    }
    QProcess program;
    QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
    vars.insert("TARVOLT_ASSET_DIR", assets.path());
    vars.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(vars);
    // The program binary is looked up in the parent of the test executable's folder. The
    // asset-folder variable points at this row's temporary folder, and Qt's offscreen platform
    // lets it run without a display.
    program.start(QCoreApplication::applicationDirPath() + "/../tarvolt_desk", {});
    QVERIFY(program.waitForFinished(30000));
    // A normal exit with code 1 marks a reported failure; a crash would give CrashExit instead.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(err.contains(error), qPrintable(err));
  }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
