// Prints what a text costs: a plain text, a text with arguments, and byKey, each read through the
// accessor with the English catalog current.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

#include "l10n/s.h"

namespace {

template <class F>
void measure(const char* what, int rounds, F&& read) {
  qsizetype sink = 0;
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < rounds; ++i) sink += read(i).size();
  const double ns = double(timer.nsecsElapsed()) / rounds;
  std::printf("%-28s %8.1f ns per text (%d rounds, %lld chars)\n", what, ns, rounds,
              static_cast<long long>(sink));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QElapsedTimer first;
  first.start();
  S::load(QStringLiteral("en_US"));
  std::printf("%-28s %8.3f ms\n", "first English load", first.nsecsElapsed() / 1e6);
  const S& s = S::of();
  const int rounds = 200000;
  measure("plain (retry)", rounds, [&](int) { return s.retry(); });
  measure("arguments (listTotalCount)", rounds, [&](int i) { return s.listTotalCount(i); });
  measure("byKey (outboundPicked)", rounds,
          [&](int) { return s.byKey(QStringLiteral("outboundPicked")); });
  return 0;
}
