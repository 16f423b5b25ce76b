#include "core/outbox/outbox_log_check.h"

#include <QtEndian>

namespace {

constexpr int kHeaderBytes = 32;
constexpr int kFrameHeaderBytes = 24;
constexpr quint32 kMagic = 0x377f0682;

quint32 word(const char* at) {
  return qFromBigEndian<quint32>(at);
}

// SQLite's running checksum over `bytes` (a multiple of 8), continued from `s`; words are read
// big-endian when `bigEndian`, else little-endian.
void checksum(const char* bytes, int size, bool bigEndian, quint32 s[2]) {
  for (int i = 0; i + 8 <= size; i += 8) {
    const quint32 x0 =
        bigEndian ? qFromBigEndian<quint32>(bytes + i) : qFromLittleEndian<quint32>(bytes + i);
    const quint32 x1 = bigEndian ? qFromBigEndian<quint32>(bytes + i + 4)
                                 : qFromLittleEndian<quint32>(bytes + i + 4);
    s[0] += x0 + s[1];
    s[1] += x1 + s[0];
  }
}

}  // namespace

int lostLogCommits(const QByteArray& log) {
  if (log.size() < kHeaderBytes) return 0;
  const char* data = log.constData();
  const quint32 magic = word(data);
  const quint32 pageSize = word(data + 8);
  const bool pageSizeSound =
      pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
  const qsizetype frameBytes = kFrameHeaderBytes + qsizetype(pageSizeSound ? pageSize : 0);
  const bool bigEndian = (magic & 1) != 0;
  quint32 s[2] = {0, 0};
  checksum(data, 24, bigEndian, s);
  const bool headerSound = (magic & ~1u) == kMagic && pageSizeSound && s[0] == word(data + 24) &&
                           s[1] == word(data + 28);
  if (!headerSound) {
    // Nothing of the log is read. Its commits can only be counted when the page size can be
    // trusted; otherwise any content at all past the header counts as one.
    if (!pageSizeSound) return log.size() > kHeaderBytes ? 1 : 0;
    int commits = 0;
    for (qsizetype at = kHeaderBytes; at + frameBytes <= log.size(); at += frameBytes)
      if (word(data + at + 4) != 0) ++commits;
    return commits;
  }

  const quint32 salt1 = word(data + 16);
  const quint32 salt2 = word(data + 20);
  qsizetype at = kHeaderBytes;
  // The frames SQLite reads back.
  for (; at + frameBytes <= log.size(); at += frameBytes) {
    const char* frame = data + at;
    if (word(frame + 8) != salt1 || word(frame + 12) != salt2 || word(frame) == 0) break;
    quint32 next[2] = {s[0], s[1]};
    checksum(frame, 8, bigEndian, next);
    checksum(frame + kFrameHeaderBytes, int(pageSize), bigEndian, next);
    if (next[0] != word(frame + 16) || next[1] != word(frame + 20)) break;
    s[0] = next[0];
    s[1] = next[1];
  }
  // Past that point: commits written in this generation of the log, which SQLite will not see.
  int lost = 0;
  for (; at + frameBytes <= log.size(); at += frameBytes) {
    const char* frame = data + at;
    if (word(frame + 8) == salt1 && word(frame + 12) == salt2 && word(frame + 4) != 0) ++lost;
  }
  return lost;
}
