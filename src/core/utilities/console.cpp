#include "core/utilities/console.h"

#include <cstdio>

namespace {

ConsoleSink& sink() {
  static ConsoleSink instance;
  return instance;
}

}  // namespace

void printLine(const QString& line) {
  if (sink()) {
    sink()(line);
    return;
  }
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void setConsoleSink(ConsoleSink s) {
  sink() = std::move(s);
}
