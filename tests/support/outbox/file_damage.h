#pragma once

#include <QFile>
#include <QRandomGenerator>
#include <QString>

// Damages the file at `path` as a failing disk or another program would: cut at a random place
// (`cut`), or one byte at a random place changed. False when there was nothing to damage (no
// file, or one too short to hold a page header).
inline bool damageFile(const QString& path, bool cut, QRandomGenerator& random) {
  QFile file(path);
  if (path.isEmpty() || !file.exists() || file.size() <= 32 || !file.open(QIODevice::ReadWrite))
    return false;
  const qint64 at = qint64(random.bounded(quint64(file.size())));
  if (cut) return file.resize(at);
  file.seek(at);
  char byte = 0;
  file.getChar(&byte);
  file.seek(at);
  return file.putChar(char(byte ^ char(1 + random.bounded(255))));
}
