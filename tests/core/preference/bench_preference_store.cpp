// Prints what a preference-store write costs: every write is flushed to disk, and the offline
// queue rewrites its whole JSON list on each change.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "core/preference/settings_preference_store.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  SettingsPreferenceStore store(dir.filePath(QStringLiteral("preferences.ini")));
  store.setString(QStringLiteral("DEVICE_ID"), QStringLiteral("d4k2n8h1q0v9s7c3m5t2"));
  store.setInt(QStringLiteral("SEED_COLOR"), 4278236536);

  for (int kb : {1, 64, 1024}) {
    // A JSON-like text of about `kb` kilobytes with the characters that the INI writer escapes.
    QString value;
    while (value.size() < kb * 1024)
      value += QStringLiteral(R"({"id":"x","kind":"outbound.pick","payload":"{\"n\":1}"},)");
    const int rounds = kb >= 1024 ? 20 : 200;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < rounds; ++i) {
      value[0] = QChar(u'a' + i % 26);
      store.setString(QStringLiteral("OUTBOX_OPS_V1"), value);
    }
    const double writeMs = double(t.nsecsElapsed()) / 1e6 / rounds;
    t.restart();
    qsizetype sink = 0;
    for (int i = 0; i < rounds; ++i)
      sink += store.getString(QStringLiteral("OUTBOX_OPS_V1"))->size();
    const double readMs = double(t.nsecsElapsed()) / 1e6 / rounds;
    std::printf("value %5d KiB: write+flush %8.3f ms, read %8.3f ms (%d rounds, %lld chars)\n", kb,
                writeMs, readMs, rounds, static_cast<long long>(sink / rounds));
  }
  return 0;
}
