/*
 * Times how long the UI thread halts while a page opens. For each opening, `measure` runs a fresh
 * event loop for `restMs` while a precise 2 ms timer records the widest gap between its ticks, and
 * reads this thread's processor time before and after. `report` then prints the first opening
 * apart from the median and worst of the rest, next to the machine's load average.
 */
#include "support/app/page_open_stalls.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <ctime>

namespace page_open_stalls {

namespace {

constexpr int kTickMs = 2;

// The processor time this thread has used.
double threadMs() {
  timespec now{};
  // Counts only this thread's processor time, so other programs on the machine do not add to it.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The longest gap between the ticks of a fast timer while the event loop runs for `restMs` after
// `start`.
class StallMeter {
 public:
  StallMeter() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      worst_ = std::max(worst_, now - last_);
      last_ = now;
    });
  }
  Opening measure(const std::function<void()>& start, int restMs) {
    clock_.start();
    // With `last_` at zero, the first tick's gap is measured from the moment `clock_` started,
    // which is before `start` navigates.
    last_ = 0;
    worst_ = 0;
    const double before = threadMs();
    timer_.start();
    start();
    // The application's own event loop, not QTest::qWait: that one sleeps 10 ms between its
    // turns, and every gap it measured held up to a sleep the application never takes.
    QEventLoop loop;
    QTimer::singleShot(restMs, &loop, &QEventLoop::quit);
    loop.exec();
    timer_.stop();
    // The tick period is taken off, since a gap of one period is no stall: a worst gap of 9.5 ms
    // reports 7.5 ms, and nothing below zero.
    return {std::max(0.0, worst_ / 1e6 - kTickMs), threadMs() - before};
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 worst_ = 0;
};

double median(QList<double> values) {
  std::sort(values.begin(), values.end());
  const qsizetype n = values.size();
  // With an even count, the two middle values are averaged: {1, 3, 5, 7} gives (3 + 5) / 2 = 4.
  // `report` calls this only with a non-empty list.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString ms(double value) {
  return QString::number(value, 'f', 1) + QStringLiteral(" ms");
}

}  // namespace

QList<Opening> measure(const Openings& openings) {
  StallMeter meter;
  QList<Opening> out;
  for (int i = 0; i < openings.count; ++i) {
    out << meter.measure(openings.open, openings.restMs);
    openings.leave();
    QTest::qWait(openings.leftMs);
  }
  return out;
}

void report(QTextStream& out, const QString& what, QList<Opening> openings) {
  out << what << " (" << openings.size() << " openings, load " << loadAverage() << ")\n";
  if (openings.isEmpty()) return;
  out << "                  longest UI-thread stall   UI-thread processor time\n";
  // The first opening is removed here, so the median and worst figures cover only the later
  // openings.
  const Opening first = openings.takeFirst();
  out << "  first opening   " << ms(first.stall).rightJustified(23)
      << ms(first.busy).rightJustified(27) << "\n";
  if (!openings.isEmpty()) {
    QList<double> stalls;
    QList<double> busy;
    for (const Opening& o : openings) {
      stalls << o.stall;
      busy << o.busy;
    }
    out << "  later, median   " << ms(median(stalls)).rightJustified(23)
        << ms(median(busy)).rightJustified(27) << "\n";
    out << "  later, worst    "
        << ms(*std::max_element(stalls.begin(), stalls.end())).rightJustified(23)
        << ms(*std::max_element(busy.begin(), busy.end())).rightJustified(27) << "\n";
  }
  out.flush();
}

QString loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
  // Keeps the first three space-separated fields, the 1, 5 and 15 minute averages.
  return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

void offscreenUnlessChosen() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace page_open_stalls
