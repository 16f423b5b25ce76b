#pragma once

#include <QList>
#include <QString>
#include <QTextStream>
#include <functional>

// The page-opening benchmarks: how long the UI thread stops while a page opens. A stall is the
// longest gap, beyond its period, of a 2 ms timer on the UI thread from the navigation until the
// page has rested; a page is opened and left several times, the first opening after start-up
// reported on its own line (it pays for compiling the page's QML types).
namespace page_open_stalls {

struct Openings {
  // Navigates to the page, and away from it again.
  std::function<void()> open;
  std::function<void()> leave;
  int count = 12;
  // How long the event loop runs after `open` (the stall is looked for in it) and after `leave`.
  int restMs = 700;
  int leftMs = 500;
};

// One opening: its longest stall, and the processor time the UI thread spent from the navigation
// until the page had rested (milliseconds). The stall is what the user feels; the processor time
// is steadier on a busy machine, where another program can stretch a stall.
struct Opening {
  double stall = 0;
  double busy = 0;
};

// Each opening, in order.
QList<Opening> measure(const Openings& openings);

// Prints `what`, then the first opening's figures and the median and worst of the later ones.
void report(QTextStream& out, const QString& what, QList<Opening> openings);

// The load average over 1, 5 and 15 minutes, as the system tells it ("unknown" when it does not):
// every figure is printed with it, as a busy machine stretches every stall.
QString loadAverage();

// Runs benchmarks on the offscreen platform unless QT_QPA_PLATFORM names another (call it before
// the application object is made).
void offscreenUnlessChosen();

}  // namespace page_open_stalls
