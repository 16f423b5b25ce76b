// Prints how long the program takes from exec to the first frame of its first page, and the most
// memory it holds by then and a second later, beside the smallest Qt Quick window built in the
// same tree: 20 pairs (after one pair that warms the disk cache), the two programs started one
// after the other in alternating order, medians and the median of the pairs' ratios.
//
// The program reads the keyring at start-up: run this inside the test session,
//   scripts/run-tests.sh --run build/bench_startup
// Under the platform the environment names (offscreen when none), so also under Xvfb:
//   QT_QPA_PLATFORM=xcb scripts/run-tests.sh --run xvfb-run -a build/bench_startup
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <optional>

namespace {

struct Start {
  double firstFrameMs = 0;
  long firstFrameKiB = 0;
  long settledKiB = 0;
};

qint64 monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::optional<Start> startOnce(const QString& program, const QProcessEnvironment& env) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  const qint64 before = monotonicNs();
  process.start(program, {});
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
    return std::nullopt;
  }
  Start start;
  bool framed = false, settled = false;
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> words = line.split(' ');
    if (words.value(0) == "first-frame" && words.size() == 3) {
      start.firstFrameMs = (words[1].toLongLong() - before) / 1e6;
      start.firstFrameKiB = words[2].toLong();
      framed = true;
    } else if (words.value(0) == "settled" && words.size() == 2) {
      start.settledKiB = words[1].toLong();
      settled = true;
    }
  }
  if (!framed || !settled) {
    QTextStream(stderr) << program << " gave no first frame:\n"
                        << process.readAllStandardError().right(2000) << "\n";
    return std::nullopt;
  }
  return start;
}

double median(QList<double> values) {
  std::sort(values.begin(), values.end());
  const qsizetype n = values.size();
  if (n == 0) return 0;
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  constexpr int kPairs = 20;

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The program's own files (its settings, its queue, the single-copy lock) in a folder of the
  // benchmark's, kept across the starts as a user's are.
  QTemporaryDir home;
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

  const QString client = QStringLiteral(TARVOLT_PROBE_CLIENT);
  const QString minimal = QStringLiteral(TARVOLT_PROBE_MINIMAL);
  if (!startOnce(client, env) || !startOnce(minimal, env)) return 1;

  QList<double> clientMs, minimalMs, ratioMs, clientMiB, minimalMiB, ratioMem;
  for (int i = 0; i < kPairs; ++i) {
    std::optional<Start> a, b;
    if (i % 2) {
      b = startOnce(minimal, env);
      a = startOnce(client, env);
    } else {
      a = startOnce(client, env);
      b = startOnce(minimal, env);
    }
    if (!a || !b) return 1;
    clientMs << a->firstFrameMs;
    minimalMs << b->firstFrameMs;
    ratioMs << a->firstFrameMs / b->firstFrameMs;
    clientMiB << a->settledKiB / 1024.0;
    minimalMiB << b->settledKiB / 1024.0;
    ratioMem << double(a->settledKiB) / double(b->settledKiB);
  }

  out << "platform " << env.value(QStringLiteral("QT_QPA_PLATFORM")) << ", " << kPairs
      << " pairs, medians\n";
  out << "                        client    minimal   ratio (median of pairs)\n";
  out << "exec -> first frame  " << qSetFieldWidth(8) << QString::number(median(clientMs), 'f', 1)
      << qSetFieldWidth(0) << " ms" << qSetFieldWidth(8)
      << QString::number(median(minimalMs), 'f', 1) << qSetFieldWidth(0) << " ms"
      << qSetFieldWidth(8) << QString::number(median(ratioMs), 'f', 2) << qSetFieldWidth(0)
      << "x\n";
  out << "peak memory          " << qSetFieldWidth(8) << QString::number(median(clientMiB), 'f', 1)
      << qSetFieldWidth(0) << " MiB" << qSetFieldWidth(7)
      << QString::number(median(minimalMiB), 'f', 1) << qSetFieldWidth(0) << " MiB"
      << qSetFieldWidth(7) << QString::number(median(ratioMem), 'f', 2) << qSetFieldWidth(0)
      << "x\n";
  return 0;
}
