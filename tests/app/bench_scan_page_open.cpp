// Prints how long the UI thread stops when the scan page opens: the application's window with
// every key start-up registers and the machine's own cameras (the camera plug-in), the scan page
// opened from a page with a scan field and left twelve times (the first opening after start-up on
// its own line), with the load average the figures were taken at.
#include <QGuiApplication>
#include <QTextStream>

#include "core/camera/loaded_camera_facility.h"
#include "core/registry/service_registry.h"
#include "support/app/demo_app_window.h"
#include "support/app/page_open_stalls.h"

int main(int argc, char** argv) {
  page_open_stalls::offscreenUnlessChosen();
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

  page_open_stalls::Openings openings;
  openings.open = [router] { router->push(QStringLiteral("/scan")); };
  openings.leave = [router] { router->maybePop(); };
  page_open_stalls::report(out, QStringLiteral("scan page opening"),
                           page_open_stalls::measure(openings));
  return 0;
}
