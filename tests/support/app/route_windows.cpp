/*
 * Splits the route table among copies of the test program and drives each copy's visits. The
 * parent builds shares and starts one copy of its own executable per share, with the share's text
 * in an environment variable, then gathers the output of every copy that failed. A copy reads its
 * share back with startedShare, takes every `parts`-th route from `part` and goes to each
 * location. It collects the visit's findings plus the QML warnings each visit raised. waitForRest
 * decides when a visited page has stopped changing.
 */
#include "support/app/route_windows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <atomic>
#include <memory>

#include "app_router/route_table.h"
#include "support/app/demo_app_window.h"

namespace route_windows {

namespace {

// Set in a window's process: its share's text.
constexpr char kShareVariable[] = "TARVOLT_ROUTE_WINDOW";

}  // namespace

// Built once on first call and keyed by route name as RouteTable names routes. A name missing here
// reads as an empty string through value().
const QHash<QString, QString>& locations() {
  static const QHash<QString, QString> table{
      {"scan", "/scan"},
      {"login", "/login"},
      {"profile", "/profile"},
      {"mfa", "/profile/mfa"},
      {"notifications", "/notifications"},
      {"home", "/"},
      {"approval", "/approval"},
      {"approvalDetail", "/approval/detail/7"},
      {"wms", "/wms"},
      {"outbound", "/wms/outbound"},
      {"wave", "/wms/wave"},
      {"waveDetail", "/wms/wave/detail/%wave"},
      {"cycleCount", "/wms/count"},
      {"tasks", "/wms/tasks"},
      {"rma", "/wms/rma"},
      {"rmaDetail", "/wms/rma/detail"},
      {"loading", "/wms/loading"},
      {"loadingCreate", "/wms/loading/new"},
      {"loadingDetail", "/wms/loading/detail/3301"},
      {"consumable", "/wms/consumable"},
      {"serial", "/wms/serial"},
      {"asn", "/wms/asn"},
      {"asnDetail", "/wms/asn/detail/5"},
  };
  return table;
}

// Gives the names in table order, so a test can fail on a route that was added without a location.
QStringList routesWithoutLocation() {
  QStringList out;
  for (const RouteDef& route : RouteTable::instance().routes())
    if (!locations().contains(route.name)) out << route.name;
  return out;
}

// For example, width 420, dark, part 1 of 3 gives "420 dark 1/3", the form parse reads back.
QString Share::text() const {
  return QStringLiteral("%1 %2 %3/%4")
      .arg(width)
      .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))
      .arg(part)
      .arg(parts);
}

// Any second word other than "dark" reads as light. The text is rejected for a word count other
// than three, a third word without exactly one slash, non-numbers, parts below 1 or a part outside
// 0 to parts-1. For example, "420 dark 3/3" fails.
std::optional<Share> Share::parse(const QString& text) {
  const QStringList words = text.split(QLatin1Char(' '));
  if (words.size() != 3) return std::nullopt;
  const QStringList split = words[2].split(QLatin1Char('/'));
  if (split.size() != 2) return std::nullopt;
  Share share;
  bool ok[3] = {};
  share.width = words[0].toInt(&ok[0]);
  share.dark = words[1] == QStringLiteral("dark");
  share.part = split[0].toInt(&ok[1]);
  share.parts = split[1].toInt(&ok[2]);
  if (!ok[0] || !ok[1] || !ok[2] || share.parts < 1 || share.part < 0 || share.part >= share.parts)
    return std::nullopt;
  return share;
}

// Strides through the table: with 10 routes, part 1 of 3 takes indexes 1, 4 and 7. A route with no
// location yields an empty string.
QStringList Share::routeLocations() const {
  const QList<RouteDef>& routes = RouteTable::instance().routes();
  QStringList out;
  for (qsizetype i = part; i < routes.size(); i += parts) out << locations().value(routes[i].name);
  return out;
}

// Ordered by width, then theme, then part: 2 widths, 2 themes and 3 parts give 12 shares. A
// `parts` of 0 gives none.
QList<Share> shares(const QList<int>& widths, const QList<bool>& themes, int parts) {
  QList<Share> out;
  for (int width : widths)
    for (bool dark : themes)
      for (int part = 0; part < parts; ++part) out << Share{width, dark, part, parts};
  return out;
}

// Also none when the variable is set but does not parse.
std::optional<Share> startedShare() {
  if (!qEnvironmentVariableIsSet(kShareVariable)) return std::nullopt;
  return Share::parse(qEnvironmentVariable(kShareVariable));
}

// Every process starts before any is waited on, so all run at once. Each inherits this environment
// plus its share, and runs only `function`, silently. Merged channels let readAll return stdout
// and stderr together.
QStringList runSideBySide(const char* function, const QList<Share>& shares, int timeoutMs) {
  QList<std::shared_ptr<QProcess>> windows;
  for (const Share& share : shares) {
    auto process = std::make_shared<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kShareVariable), share.text());
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("-silent"), QString::fromLatin1(function)});
    windows << process;
  }
  QStringList failures;
  for (qsizetype i = 0; i < windows.size(); ++i) {
    QProcess& process = *windows[i];
    // Each wait gets the full timeout from when that wait begins. A process that ended meanwhile
    // returns at once.
    const bool ended = process.waitForFinished(timeoutMs);
    // A killed process still counts as not ended. Its output so far is read after the kill.
    if (!ended) process.kill();
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
      failures << shares[i].text() + (ended ? QString() : QStringLiteral(" (did not end)")) +
                      QStringLiteral(":\n") + QString::fromUtf8(process.readAll());
  }
  return failures;
}

QStringList visitEach(DemoAppWindow& screen, const Share& share,
                      const std::function<QStringList(const QString& location)>& visit) {
  if (!screen.window) return {share.text() + QStringLiteral(": no window")};
  const QJsonArray waves = screen.client.server().store().all(QStringLiteral("waves"));
  if (waves.isEmpty()) return {share.text() + QStringLiteral(": no waves in the demo data")};
  // The id is read as a string; a numeric id would give an empty one.
  const QString wave = waves.first().toObject().value("id").toString();

  QStringList findings;
  for (QString location : share.routeLocations()) {
    location.replace(QStringLiteral("%wave"), wave);
    // The warning count is taken before navigating, so only warnings raised at this location are
    // charged to it.
    const qsizetype warned = screen.warnings.size();
    screen.app->router()->go(location);
    const QString where = QStringLiteral("%1 at %2: ").arg(location, share.text());
    for (const QString& finding : visit(location)) findings << where + finding;
    for (const QString& warning : screen.warnings.mid(warned))
      findings << where + QStringLiteral("warned: ") + warning;
  }
  return findings;
}

bool waitForRest(const DemoAppWindow& screen, int quietMs, int timeoutMs) {
  if (!screen.window) return false;
  QElapsedTimer clock;
  clock.start();
  // Starting at zero means a window that draws nothing, with no call in flight, rests once quietMs
  // have passed.
  std::atomic<qint64> lastFrame{0};
  const QMetaObject::Connection frames = QObject::connect(
      screen.window, &QQuickWindow::frameSwapped, screen.window,
      [&] { lastFrame = clock.elapsed(); }, Qt::DirectConnection);
  // A read still on its way is not rest, however long the screen has been still: on a busy
  // machine an answer can take longer than the quiet spell, and the page changes once it is there.
  const bool rested = QTest::qWaitFor(
      [&] {
        // A call in flight restarts the quiet spell just as a new frame does.
        if (screen.client.callsInFlight() > 0) lastFrame = clock.elapsed();
        return clock.elapsed() - lastFrame >= quietMs;
      },
      timeoutMs);
  // Disconnected before returning, because the slot holds references to the local clock and
  // lastFrame.
  QObject::disconnect(frames);
  return rested;
}

}  // namespace route_windows
