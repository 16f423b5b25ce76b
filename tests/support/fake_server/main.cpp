// wms_fake_server: the local demo warehouse server. Reads the client's .env (for the port of
// API_BASE_URL, the SSE_URL path and AES_KEY) and serves on 127.0.0.1 until stopped.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

#include "support/fake_server/fake_wms_server.h"
#include "support/fake_server/routes_notifications.h"

namespace {

// SIGUSR1 stops the server answering, as an unreachable one, and starts it again: how the
// client's offline queue is shown with the demo. The handler only writes a byte; the event loop
// reads it.
int toggleWrite = -1;

// A signal handler may not call into Qt, so it only writes one byte to the socket pair; the
// notifier in main reads it in the event loop and flips reachability.
void onToggleSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(toggleWrite, &byte, 1);
}

// Keeps lines of the form KEY=VALUE with both sides trimmed. Lines starting with '#' and lines
// whose '=' is missing or first are skipped. Quotes and trailing comments stay in the value, and a
// repeated key keeps its last value. An unreadable file gives an empty map, which then fails the
// AES_KEY check.
QHash<QString, QString> readEnv(const QString& path) {
  QHash<QString, QString> values;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return values;
  for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    line = line.trimmed();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (line.startsWith(QLatin1Char('#')) || eq <= 0) continue;
    values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
  return values;
}
}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
  std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
  QCommandLineParser cli;
  cli.setApplicationDescription("Local demo warehouse server on 127.0.0.1");
  cli.addHelpOption();
  const QCommandLineOption env(
      "env", "the client's .env file", "file",
      QDir(QCoreApplication::applicationDirPath()).filePath("data/app_assets/.env"));
  const QCommandLineOption port("port", "port (default: the one in API_BASE_URL)", "port");
  const QCommandLineOption data("data", "sample data JSON file (default: built in)", "file");
  const QCommandLineOption ttl("access-ttl", "access token lifetime in seconds", "seconds", "3600");
  const QCommandLineOption notify("notify-every",
                                  "send every user a sample notification this often (0: never)",
                                  "seconds", "45");
  const QCommandLineOption failAction(
      "fail-action", "answer this picking action (confirm, pick, ...) with 503", "action");
  const QCommandLineOption tokenSecret(
      "token-secret", "sign access tokens with this text, so a restart keeps clients signed in",
      "text");
  const QCommandLineOption tokenSecretFile(
      "token-secret-file",
      "sign access tokens with the secret kept in this file (made once when missing, readable by"
      " this user alone), so a restart keeps clients signed in",
      "file");
  const QCommandLineOption logCalls("log-calls",
                                    "write each call that is not a GET with its Idempotency-Key");
  cli.addOptions(
      {env, port, data, ttl, notify, failAction, tokenSecret, tokenSecretFile, logCalls});
  cli.process(app);

  const auto values = readEnv(cli.value(env));
  FakeWmsServer::Options options;
  options.aesKey = values.value("AES_KEY").toUtf8();
  // A missing .env or AES_KEY also ends here, since an absent value is empty, before any port is
  // opened.
  if (options.aesKey.size() != 16) {
    std::fprintf(stderr, "wms_fake_server: AES_KEY in %s must be 16 bytes\n",
                 qPrintable(cli.value(env)));
    return 1;
  }
  const QUrl api(values.value("API_BASE_URL"));
  // The --port option wins; otherwise the port of API_BASE_URL is used, and 0 (any free port) when
  // the URL has none. Text that is not a port also gives 0 through toUShort.
  options.port = cli.isSet(port) ? cli.value(port).toUShort() : quint16(api.port(0));
  const QUrl sse(values.value("SSE_URL"));
  // Only the path of SSE_URL is used; without one the default event path stays.
  if (!sse.path().isEmpty()) options.eventPath = sse.path();
  options.sampleDataFile = cli.value(data);
  options.accessLifetimeSeconds = cli.value(ttl).toLongLong();
  options.tokenSecret = cli.value(tokenSecret).toUtf8();
  options.tokenSecretFile = cli.value(tokenSecretFile);
  options.logCalls = cli.isSet(logCalls);
  // The program keeps no call counts or log, so it does not grow while it runs.
  options.watchCalls = false;
  try {
    FakeWmsServer server(options);
    // New notifications arrive while the client runs, so its inbox and badge move live.
    QTimer samples;
    // The seconds are clamped to the range 0 through one day, then turned into milliseconds: the
    // default 45 gives 45000. A value of 0 or below leaves the timer stopped.
    samples.setInterval(qBound(0, cli.value(notify).toInt(), 24 * 3600) * 1000);
    QObject::connect(&samples, &QTimer::timeout, &server,
                     [&server] { publishSampleNotifications(server); });
    if (samples.interval() > 0) samples.start();
    // --fail-action may be given several times, and each use switches on one action.
    for (const QString& action : cli.values(failAction)) server.setActionFault(action, true);
    int toggle[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> toggled;
    // If the socket pair cannot be made, no SIGUSR1 handler is installed and reachability cannot
    // be toggled.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, toggle) == 0) {
      toggleWrite = toggle[0];
      toggled = std::make_unique<QSocketNotifier>(toggle[1], QSocketNotifier::Read);
      QObject::connect(toggled.get(), &QSocketNotifier::activated, &server, [&server, toggle] {
        char byte = 0;
        // Each byte read stands for one signal and flips reachability once.
        if (::read(toggle[1], &byte, 1) != 1) return;
        server.setReachable(!server.reachable());
        std::printf(server.reachable() ? "wms_fake_server: answering again\n"
                                       : "wms_fake_server: stopped answering (SIGUSR1 again to "
                                         "answer again)\n");
        std::fflush(stdout);
      });
      // The handler is installed only after toggleWrite and the notifier are ready.
      std::signal(SIGUSR1, onToggleSignal);
    }
    std::printf("wms_fake_server: listening on %s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);
    // The server lives inside the try block, so a throw from its constructor, such as one for bad
    // sample data, is reported and exits with 1.
    return app.exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wms_fake_server: %s\n", e.what());
    return 1;
  }
}
