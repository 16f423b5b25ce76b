#include "core/bootstrap/first_frame_warm_up.h"

#include <qcoro/qcorotimer.h>

#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QTextLayout>
#include <chrono>

namespace {

// Lays out a line in the application font at `weight`. The pages mix Latin and Chinese: both
// scripts, so that the fallback fonts open too.
void layOutSample(int weight) {
  QFont font = QGuiApplication::font();
  font.setWeight(QFont::Weight(weight));
  QTextLayout layout(QStringLiteral("Tarvolt WMS 0123 \u767b\u5f55\u4ed3\u5e93"), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
}

}  // namespace

QCoro::Task<void> first_frame_warm_up::runWhile(std::function<bool()> worthIt) {
  using namespace std::chrono_literals;
  // The weights of the text styles (app_text_theme), then the image formats.
  const std::function<void()> steps[] = {
      [] { layOutSample(400); },
      [] { layOutSample(500); },
      [] { layOutSample(600); },
      [] { QImageReader::supportedImageFormats(); },
  };
  for (const auto& step : steps) {
    co_await QCoro::sleepFor(0ms);
    if (!worthIt()) co_return;
    step();
  }
}
