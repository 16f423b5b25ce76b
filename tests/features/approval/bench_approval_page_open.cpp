// Prints how long the UI thread stops when the approvals page opens: the application's window
// over the demo server with every key start-up registers, the page opened from the warehouse page
// and left again twelve times in each layout (the first opening on its own line), with the load
// average the figures were taken at. Each layout has a window (and a QML engine) of its own, so
// both first openings compile the page.
#include <QGuiApplication>
#include <QTextStream>

#include "support/app/demo_app_window.h"
#include "support/app/page_open_stalls.h"

namespace {

void openings(QTextStream& out, int width) {
  DemoAppWindow screen(width, 760, Brightness::Light, QStringLiteral("zh_CN"),
                       [&screen](DemoClient& c) { screen.prepareAsStartup(c); });
  if (!screen.window) return;
  AppRouter* router = screen.app->router();
  router->go(QStringLiteral("/wms"));
  QTest::qWait(1500);

  page_open_stalls::Openings openings;
  openings.open = [router] { router->go(QStringLiteral("/approval")); };
  openings.leave = [router] { router->go(QStringLiteral("/wms")); };
  page_open_stalls::report(out, QStringLiteral("approvals page opening at width %1").arg(width),
                           page_open_stalls::measure(openings));
}

}  // namespace

int main(int argc, char** argv) {
  page_open_stalls::offscreenUnlessChosen();
  QGuiApplication application(argc, argv);
  QTextStream out(stdout);
  for (int width : {1280, 420}) openings(out, width);
  return 0;
}
