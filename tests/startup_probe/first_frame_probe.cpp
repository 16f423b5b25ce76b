#include "first_frame_probe.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// VmHWM: the most memory the process has held resident so far.
long peakKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

std::atomic_bool seen{false};

// Frames may be presented on the render thread: the first line is written there, the rest is left
// to the main thread.
class Probe : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* window = qobject_cast<QQuickWindow*>(watched);
          window && !watching_.contains(window)) {
        watching_ << window;
        connect(window, &QQuickWindow::frameSwapped, this, &Probe::frame, Qt::DirectConnection);
      }
    }
    return false;
  }

 private:
  void frame() {
    if (seen.exchange(true)) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("first-frame %lld %ld\n",
                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, peakKiB());
    std::fflush(stdout);
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Where the program's router stood at its first frame (nothing for a window without
          // one), so the benchmark can tell which page it measured.
          QByteArray location;
          for (QQuickWindow* window : watching_)
            if (auto* router = window->property("router").value<QObject*>())
              location = router->property("location").toString().toUtf8();
          std::printf("location %s\n", location.constData());
          std::fflush(stdout);
          // What it holds a second later.
          QTimer::singleShot(1000, [] {
            std::printf("settled %ld\n", peakKiB());
            std::fflush(stdout);
            std::_Exit(0);
          });
        },
        Qt::QueuedConnection);
  }
  QList<QQuickWindow*> watching_;
};

void install() {
  qApp->installEventFilter(new Probe(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
