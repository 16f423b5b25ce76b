#include <QJsonDocument>
#include <QProcess>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "app_main.h"
#include "core/bootstrap/instance_lock.h"
#include "core/bootstrap/startup_registration.h"
#include "core/config/environments.h"
#include "core/connectivity/connectivity_bloc.h"
#include "core/l10n/app_localization_delegate.h"
#include "core/outbox/outbox_service.h"
#include "core/preference/language_list_repository.h"
#include "core/preference/user_preference_cache.h"
#include "core/repositories/user_auth_cache.h"
#include "core/transport/http/http_client.h"
#include "init.h"
#include "l10n/s.h"
#include "support/connectivity/fake_connectivity_monitor.h"
#include "support/loopback/loopback_server.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"
#include "support/test_registry.h"

namespace {

const QByteArray kGoodEnv =
    "API_BASE_URL=http://127.0.0.1:9\nSSE_URL=http://127.0.0.1:9/app/v1/events\n"
    "AES_KEY=TarvoltDemoKey16\nSENTRY_DSN=\nCONNECTION_TIMEOUT=10\nRECEIVE_TIMEOUT=30\n";

// The registry keys in the order start-up registers them.
const QStringList kKeyOrder = {"PreferenceStore",
                               "SecretStore",
                               "CameraFacility",
                               "UserAuthCache",
                               "UserLoginCache",
                               "UserPreferenceCache",
                               "LanguageListRepository",
                               "HttpClient",
                               "ApiClient",
                               "GlobalErrorNotifier",
                               "AuthRepository",
                               "DashboardRepository",
                               "DictRepository",
                               "WmsRepository",
                               "ApprovalRepository",
                               "OutboundRepository",
                               "ProfileRepository",
                               "InboxRepository",
                               "InboxCubit",
                               "WaveRepository",
                               "TaskRepository",
                               "RmaRepository",
                               "CycleCountRepository",
                               "LoadingRepository",
                               "ConsumableRepository",
                               "SerialRepository",
                               "AsnRepository",
                               "MfaRepository",
                               "SseClient",
                               "ProductNameResolver",
                               "ReturnRefreshNotifier",
                               "ConnectivityBloc",
                               "OutboxService",
                               "SessionManager",
                               "Diagnostics"};

// Stands in for a repository that queues operations: made by start-up once the outbox exists, it
// registers its handler the way such repositories do. The handler records what it replays and,
// while `hold` is set, waits for `gate` before each replay.
struct ReplayProbe {
  explicit ReplayProbe(OutboxService& outbox) {
    outbox.registerHandler("probe.replay", [](QJsonObject payload, QString) -> QCoro::Task<void> {
      if (ReplayProbe::hold && ReplayProbe::gate) co_await qCoro(ReplayProbe::gate, &Gate::opened);
      ReplayProbe::replayed << payload.value("n").toString();
    });
  }
  static inline QStringList replayed;
  static inline bool hold = false;
  static inline Gate* gate = nullptr;
};

// A repository whose queued operation is one server call through the application's HTTP client.
struct CallProbe {
  explicit CallProbe(OutboxService& outbox, HttpClient& http) {
    outbox.registerHandler("probe.call", [&http](QJsonObject, QString) -> QCoro::Task<void> {
      HttpRequestOptions call;
      call.method = QStringLiteral("GET");
      call.path = QStringLiteral("/app/v1/probe");
      co_await http.request(call);
    });
  }
};

// A test asset folder and stores in memory.
struct Fixture {
  explicit Fixture(const QByteArray& env = kGoodEnv) {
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
  // Runs start-up with the application's keys and `extraKeys` after them, and what follows the
  // first frame unless `untilFirstFrame`; answers the failure's message, empty when it ended well.
  QString start(const QList<StartupRegistration>& extraKeys = {}, bool untilFirstFrame = false) {
    try {
      awaitTask(app_init::init(environment, app_init::applicationKeys(environment) + extraKeys));
      if (!untilFirstFrame) awaitTask(app_init::openOutbox());
      return {};
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    }
  }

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

    QVERIFY(!f.registry->isCreated<LanguageListRepository>());
    QVERIFY(f.registry->isCreated<UserAuthCache>());
    QVERIFY(f.registry->isCreated<UserPreferenceCache>());
    QVERIFY(f.registry->isCreated<HttpClient>());
  }

  // Operations queued by an earlier run wait in the stored queue. Start-up leaves the queue's file
  // alone until the first page is shown; an operation queued before then is stored all the same.
  // Then it counts them and replays them, in their order, through the handlers that the features
  // registered during start-up.
  void storedOperationsReplayedAtStart() {
    const qint64 user = 7;
    Fixture f;
    {
      // The earlier run, with the same user signed in.
      ScopedTestRegistry earlier;
      OutboxService outbox({f.environment.outboxDatabasePath}, [user] {
        return OutboxSession{true, user};
      });
      awaitTask(outbox.init());
      for (const char* n : {"first", "second", "third"})
        awaitTask(outbox.enqueue("probe.replay", {{"n", n}}));
    }

    const QString token =
        makeTestJwt({{"uid", user}, {"exp", QDateTime::currentSecsSinceEpoch() + 3600}});
    f.environment.makeSecretStore = [token] {
      auto secrets = std::make_unique<MemorySecretStore>();
      secrets->values = {{"ACCESS_TOKEN", token}, {"REFRESH_TOKEN", "refresh"}};
      return secrets;
    };
    Gate gate;
    ReplayProbe::replayed.clear();
    ReplayProbe::gate = &gate;
    ReplayProbe::hold = true;
    const auto release = qScopeGuard([] {
      ReplayProbe::hold = false;
      ReplayProbe::gate = nullptr;
    });

    QCOMPARE(f.start({outboxKey<ReplayProbe>([](ServiceRegistry& r) {
                       return std::make_unique<ReplayProbe>(r.get<OutboxService>());
                     })},
                     true),
             QString());
    QVERIFY(f.registry->isCreated<ReplayProbe>());
    OutboxService& outbox = f.registry->get<OutboxService>();
    QCOMPARE(outbox.pendingCount(), 0);
    awaitTask(outbox.enqueue("probe.replay", {{"n", "fourth"}}));
    QCOMPARE(ReplayProbe::replayed, QStringList());

    awaitTask(app_init::openOutbox());
    QCOMPARE(outbox.pendingCount(), 4);
    ReplayProbe::hold = false;
    gate.open();
    QTRY_COMPARE(ReplayProbe::replayed, QStringList({"first", "second", "third", "fourth"}));
    QTRY_COMPARE(outbox.pendingCount(), 0);
    QCOMPARE(OutboxDatabaseProbe(f.environment.outboxDatabasePath).ops().size(), 0);
  }

  // The queue's file is opened once the shown window has presented its first frame, or after the
  // fallback time when it presents none (a window that starts minimised).
  void queueOpensAfterTheFirstFrame_data() {
    QTest::addColumn<bool>("shown");
    QTest::newRow("first frame") << true;
    QTest::newRow("no frame") << false;
  }
  void queueOpensAfterTheFirstFrame() {
    QFETCH(bool, shown);
    const qint64 user = 7;
    Fixture f;
    {
      ScopedTestRegistry earlier;
      OutboxService outbox({f.environment.outboxDatabasePath}, [user] {
        return OutboxSession{true, user};
      });
      awaitTask(outbox.init());
      awaitTask(outbox.enqueue("probe.none", {}));
    }
    const QString token =
        makeTestJwt({{"uid", user}, {"exp", QDateTime::currentSecsSinceEpoch() + 3600}});
    f.environment.makeSecretStore = [token] {
      auto secrets = std::make_unique<MemorySecretStore>();
      secrets->values = {{"ACCESS_TOKEN", token}, {"REFRESH_TOKEN", "refresh"}};
      return secrets;
    };
    QCOMPARE(f.start({}, true), QString());
    OutboxService& outbox = f.registry->get<OutboxService>();
    QCOMPARE(outbox.pendingCount(), 0);

    QQuickWindow window;
    window.resize(200, 100);
    app_main::afterFirstFrame(&window,
                              shown ? std::chrono::hours(1) : std::chrono::milliseconds(0));
    QSignalSpy counted(&outbox, &OutboxService::pendingCountChanged);
    if (shown) window.show();
    QTRY_VERIFY(!counted.isEmpty());
    QCOMPARE(counted.first().first().toInt(), 1);
  }

  // A restart with queued work after the access token expired: the due renewal goes out first and
  // the replay waits for it, so the server never sees the expired token and nobody is signed out.
  void expiredTokenRenewedBeforeTheFirstReplay() {
    const qint64 user = 7;
    const QString expired =
        makeTestJwt({{"uid", user}, {"exp", QDateTime::currentSecsSinceEpoch() - 60}});
    const QString fresh =
        makeTestJwt({{"uid", user}, {"exp", QDateTime::currentSecsSinceEpoch() + 3600}});
    LoopbackServer server;
    server.setHandler([fresh](const LoopbackRequest& request) {
      if (request.path() == "/app/v1/refresh-token")
        return LoopbackReply::json(
            200, QJsonDocument(QJsonObject{{"access_token", fresh}, {"refresh_token", "r2"}})
                     .toJson(QJsonDocument::Compact));
      if (request.header("Authorization") == "Bearer " + fresh.toUtf8())
        return LoopbackReply::json(200, "{}");
      return LoopbackReply::json(401, R"({"message":"token expired"})");
    });
    Fixture f(QByteArray(kGoodEnv).replace("http://127.0.0.1:9", server.baseUrl().toUtf8()));
    {
      ScopedTestRegistry earlier;
      OutboxService outbox({f.environment.outboxDatabasePath}, [user] {
        return OutboxSession{true, user};
      });
      awaitTask(outbox.init());
      awaitTask(outbox.enqueue("probe.call", {}));
    }
    f.environment.makeSecretStore = [expired] {
      auto secrets = std::make_unique<MemorySecretStore>();
      secrets->values = {{"ACCESS_TOKEN", expired}, {"REFRESH_TOKEN", "r1"}};
      return secrets;
    };

    QCOMPARE(f.start({outboxKey<CallProbe>([](ServiceRegistry& r) {
      return std::make_unique<CallProbe>(r.get<OutboxService>(), r.get<HttpClient>());
    })}),
             QString());
    OutboxService& outbox = f.registry->get<OutboxService>();
    QTRY_COMPARE(outbox.pendingCount(), 0);
    UserAuthCache& session = f.registry->get<UserAuthCache>();
    QVERIFY(session.loginState());
    QCOMPARE(session.accessToken(), fresh);
    QStringList sent;
    for (const LoopbackRequest& request : server.requests()) {
      const QByteArray bearer = request.header("Authorization");
      sent << QString::fromUtf8(request.path() + ' ' +
                                (bearer == "Bearer " + expired.toUtf8() ? "expired"
                                 : bearer == "Bearer " + fresh.toUtf8() ? "fresh"
                                                                        : "none"));
    }
    // The renewal itself names the session it renews; nothing else carries the expired token.
    QCOMPARE(sent, QStringList({"/app/v1/refresh-token expired", "/app/v1/probe fresh"}));
  }

  void configurationFailures_data() {
    QTest::addColumn<QByteArray>("env");
    QTest::addColumn<QString>("error");  // part of the message; empty: start-up ends well
    QByteArray noFile;
    QTest::newRow("no configuration file") << noFile << ".env";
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
    QTest::newRow("CONNECTION_TIMEOUT empty")
        << QByteArray(kGoodEnv).replace("CONNECTION_TIMEOUT=10", "CONNECTION_TIMEOUT=") << "";
    QTest::newRow("SENTRY_DSN missing") << QByteArray(kGoodEnv).replace("SENTRY_DSN=\n", "") << "";
  }
  void configurationFailures() {
    QFETCH(QByteArray, env);
    QFETCH(QString, error);
    Fixture f(env);
    const QString message = f.start();
    if (error.isEmpty())
      QCOMPARE(message, QString());
    else
      QVERIFY2(message.contains(error), qPrintable(message));
  }

  // The program itself: a configuration failure, or another copy running on the same profile, is
  // told and ends it with status 1.
  void programExitsWithStatusOne_data() {
    QTest::addColumn<QByteArray>("env");
    QTest::addColumn<bool>("otherCopyRuns");
    QTest::addColumn<QString>("error");
    QTest::newRow("no configuration file") << QByteArray() << false << ".env";
    QTest::newRow("AES_KEY of 15")
        << QByteArray(kGoodEnv).replace("TarvoltDemoKey16", "TarvoltDemoKey1") << false
        << Environments::aesKeyLengthMessage(15);
    // Only one copy runs per user profile.
    QTest::newRow("another copy holds the lock")
        << kGoodEnv << true
        << AppLocalizationDelegate::load(QLocale("zh_CN")).startupAlreadyRunning();
  }
  void programExitsWithStatusOne() {
    QFETCH(QByteArray, env);
    QFETCH(bool, otherCopyRuns);
    QFETCH(QString, error);
    QTemporaryDir assets;
    // The running copy's lock, in the folder the program keeps its files in.
    std::unique_ptr<InstanceLock> other;
    if (otherCopyRuns) other = InstanceLock::acquire(assets.filePath("tarvolt_desk"));
    if (!env.isNull()) {
      QFile f(assets.filePath(".env"));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(env);
    }
    QProcess program;
    QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
    vars.insert("TARVOLT_ASSET_DIR", assets.path());
    // A profile of its own, so that a copy running elsewhere does not hold the lock.
    vars.insert("XDG_DATA_HOME", assets.path());
    vars.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(vars);
    program.start(QCoreApplication::applicationDirPath() + "/../tarvolt_desk", {});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(err.contains(error), qPrintable(err));
  }

  // Asked by the system to end while at rest (SIGTERM), the program ends as on a closed window:
  // status 0, the offline queue's file closed with no journal left to roll back beside it. The
  // single-copy lock is let go only after the application's stores were torn down, so a lock
  // file still there means the process was cut short (an exit from the handler), however it
  // ended.
  void quitSignalEndsLikeAClosedWindow() {
    QTemporaryDir assets;
    QFile f(assets.filePath(".env"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kGoodEnv);
    f.close();
    QProcess program;
    QProcessEnvironment vars = QProcessEnvironment::systemEnvironment();
    vars.insert("TARVOLT_ASSET_DIR", assets.path());
    vars.insert("XDG_DATA_HOME", assets.path());
    vars.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(vars);
    program.start(QCoreApplication::applicationDirPath() + "/../tarvolt_desk", {});
    QVERIFY(program.waitForStarted());
    const QString queue = assets.filePath("tarvolt_desk/outbox.sqlite");
    const QString lock = assets.filePath(QStringLiteral("tarvolt_desk/") + InstanceLock::kFileName);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(queue), 60000);
    QVERIFY(QFileInfo::exists(lock));
    QVERIFY(::kill(pid_t(program.processId()), SIGTERM) == 0);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QFileInfo::exists(queue));
    QCOMPARE(QFileInfo(queue + "-journal").size(), 0);
    QVERIFY2(!QFileInfo::exists(lock), "the program ended without tearing the application down");
  }

  // A lock left by a copy that ended without letting go (a crash) does not keep the next start
  // out; a live holder does.
  void lockOfAnEndedCopyIsTakenOver() {
    QTemporaryDir data;
    QProcess ended;
    ended.start("true");
    QVERIFY(ended.waitForStarted());
    const qint64 pid = ended.processId();
    QVERIFY(ended.waitForFinished());
    QFile lock(data.filePath(InstanceLock::kFileName));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\ntarvolt_desk\n" + QSysInfo::machineHostName().toUtf8() +
               "\n");
    lock.close();

    const auto taken = InstanceLock::acquire(data.path());
    QVERIFY(taken);
    QVERIFY_THROWS_EXCEPTION(AlreadyRunningError, InstanceLock::acquire(data.path()));
  }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
