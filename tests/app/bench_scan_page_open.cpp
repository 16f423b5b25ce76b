// Prints how long the UI thread stops when the scan page opens: the application's window with
// every key start-up registers and the machine's own cameras (the camera plug-in), the scan page
// opened from a page with a scan field and left twelve times (the first opening after start-up on
// its own line), the longest stall of each opening and their median and worst. A stall is the
// longest gap, beyond its period, of a 2 ms timer on the UI thread from the push until the page has
// rested for half a second.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

#include "core/camera/loaded_camera_facility.h"
#include "core/registry/service_registry.h"
#include "support/app/demo_app_window.h"

namespace {

constexpr int kOpenings = 12;
constexpr int kTickMs = 2;

// The longest gap between the ticks of a fast timer while `run` is running the event loop.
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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication application(argc, argv);
  QTextStream out(stdout);
  DemoAppWindow screen(1280, 760, Brightness::Light, QStringLiteral("zh_CN"),
                       [&screen](DemoClient& c) {
                         c.registry().registerLazySingleton<CameraFacility>(
                             [] { return std::make_unique<LoadedCameraFacility>(); });
                         screen.prepareAsStartup(c);
                       });
  if (!screen.window) return 1;
  AppRouter* router = screen.app->router();
  // As the camera button of a scan field opens it: from a page with one.
  router->go(QStringLiteral("/wms/asn"));
  QTest::qWait(1500);

  StallMeter meter;
  QList<double> stalls;
  for (int i = 0; i < kOpenings; ++i) {
    stalls << meter.measure([router] { router->push(QStringLiteral("/scan")); }, 700);
    router->maybePop();
    QTest::qWait(500);
  }
  const double first = stalls.takeFirst();
  out << "scan page opening, longest UI-thread stall (" << stalls.size() << " openings)\n";
  out << "first opening   " << QString::number(first, 'f', 1) << " ms\n";
  out << "later, median   " << QString::number(median(stalls), 'f', 1) << " ms\n";
  out << "later, worst    "
      << QString::number(*std::max_element(stalls.begin(), stalls.end()), 'f', 1) << " ms\n";
  return 0;
}
