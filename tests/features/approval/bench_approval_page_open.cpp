// Prints how long the UI thread stops when the approvals page opens: the application's window
// over the demo server with every key start-up registers, the page opened from the warehouse
// page and left again twelve times in each layout (the first opening on its own line), the
// longest stall of each opening and their median and worst, with the load average when the
// figures were taken. A stall is the longest gap, beyond its period, of a 2 ms timer on the UI
// thread from the navigation until the page has rested for 700 ms.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

#include "support/app/demo_app_window.h"

namespace {

constexpr int kOpenings = 12;
constexpr int kTickMs = 2;

// The longest gap between the ticks of a fast timer while the event loop runs for `restMs`
// after `start`.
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
  double measure(const std::function<void()>& start, int restMs) {
    clock_.start();
    last_ = 0;
    worst_ = 0;
    timer_.start();
    start();
    QTest::qWait(restMs);
    timer_.stop();
    return std::max(0.0, worst_ / 1e6 - kTickMs);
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
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
  return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

void openings(QTextStream& out, int width) {
  DemoAppWindow screen(width, 760, Brightness::Light, QStringLiteral("zh_CN"),
                       [&screen](DemoClient& c) { screen.prepareAsStartup(c); });
  if (!screen.window) return;
  AppRouter* router = screen.app->router();
  router->go(QStringLiteral("/wms"));
  QTest::qWait(1500);

  StallMeter meter;
  QList<double> stalls;
  for (int i = 0; i < kOpenings; ++i) {
    stalls << meter.measure([router] { router->go(QStringLiteral("/approval")); }, 700);
    router->go(QStringLiteral("/wms"));
    QTest::qWait(500);
  }
  const double first = stalls.takeFirst();
  out << "approvals page opening at width " << width << ", longest UI-thread stall ("
      << stalls.size() + 1 << " openings)\n";
  out << "  first opening   " << QString::number(first, 'f', 1) << " ms\n";
  out << "  later, median   " << QString::number(median(stalls), 'f', 1) << " ms\n";
  out << "  later, worst    "
      << QString::number(*std::max_element(stalls.begin(), stalls.end()), 'f', 1) << " ms\n";
  out.flush();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication application(argc, argv);
  QTextStream out(stdout);
  out << "load average before: " << loadAverage() << "\n";
  for (int width : {1280, 420}) openings(out, width);
  out << "load average after:  " << loadAverage() << "\n";
  return 0;
}
