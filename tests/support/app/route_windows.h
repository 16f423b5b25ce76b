#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "support/wait_bound.h"

struct DemoAppWindow;

// Every route's screen visited in a few application windows side by side. A window is a process of
// its own (the program keeps one registry a process): the test function that visits starts copies
// of its own program, each with one share of the routes, and reads their verdicts. Starting a
// window costs about a second; visiting all routes in a few windows instead of one window per
// route keeps a check over every screen within a few seconds of a single one.
namespace route_windows {

// Every route's location, with identifiers the demo data knows (or, where the page only shows the
// record it is handed, falls back from). "%wave" stands for the first wave of the demo data.
const QHash<QString, QString>& locations();

// The routes of the route table that have no location above.
QStringList routesWithoutLocation();

// One window's work: its width, theme and the routes it visits, every `parts`-th route of the
// table from `part`.
struct Share {
  int width = 0;
  bool dark = false;
  int part = 0;
  int parts = 1;

  // "420 dark 1/3": what a window's process is started with, and what its verdict is headed with.
  QString text() const;
  static std::optional<Share> parse(const QString& text);
  // The share's locations, in route-table order, as `locations` gives them.
  QStringList routeLocations() const;
};

// Every width and theme, each split into `parts` windows.
QList<Share> shares(const QList<int>& widths, const QList<bool>& themes, int parts);

// In a process started by `runSideBySide`: the share it runs; otherwise none.
std::optional<Share> startedShare();

// Runs the test function `function` of this program once per share, each in a process of its own,
// all at once, and waits up to `timeoutMs` for them (by default eight of the tests' waits: a share
// visits its routes one after another, each within one wait, on a machine that also runs the
// other shares). Returns the output of each process that failed or did not end, headed by its
// share.
QStringList runSideBySide(const char* function, const QList<Share>& shares,
                          int timeoutMs = 8 * kWaitMs);

// Goes to each of the share's locations in turn in `screen` (with the demo data's identifiers put
// in) and hands the location to `visit`, which returns what it found wrong there. Returns every
// finding, each headed by the location and the share, and the QML warnings each visit raised.
QStringList visitEach(DemoAppWindow& screen, const Share& share,
                      const std::function<QStringList(const QString& location)>& visit);

// Waits until no API call is on its way and the window has presented no frame for `quietMs` since
// (a page that has slid in, loaded and drawn its answer rests; a busy machine only makes it later),
// for `timeoutMs` at most. False when it never rests that long.
bool waitForRest(const DemoAppWindow& screen, int quietMs, int timeoutMs);

}  // namespace route_windows
