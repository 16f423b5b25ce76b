// Prints how long the theme work takes: building both themes for a new seed (what a seed change
// costs) and one interpolation step of the cross-fade (what each animation frame costs).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "core/themes/app_theme_data.h"

namespace {
template <class F>
double microsecondsPer(int runs, F&& work) {
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < runs; ++i) work(i);
  return timer.nsecsElapsed() / 1000.0 / runs;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  volatile int sink = 0;

  const double build = microsecondsPer(200, [&](int i) {
    const QRgb seed = 0xFF000000u | static_cast<QRgb>(i * 2654435761u & 0xFFFFFFu);
    sink = sink + getLightTheme(seed).colorScheme.secondary.red() +
           getDarkTheme(seed).colorScheme.secondary.red();
  });
  out << "light + dark theme for a new seed: " << build << " us\n";

  const AppThemeData light = getLightTheme();
  const AppThemeData dark = getDarkTheme(0xFF00B578);
  const double frame = microsecondsPer(2000, [&](int i) {
    sink = sink + light.lerp(dark, (i % 100) / 100.0).colorScheme.surface.red();
  });
  out << "one cross-fade step (whole theme): " << frame << " us\n";
  return 0;
}
