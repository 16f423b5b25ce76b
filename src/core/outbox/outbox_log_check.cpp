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
void checksum(const char* bytes, qsizetype size, bool bigEndian, quint32 s[2]) {
  for (qsizetype i = 0; i + 8 <= size; i += 8) {
    const quint32 x0 =
        bigEndian ? qFromBigEndian<quint32>(bytes + i) : qFromLittleEndian<quint32>(bytes + i);
    const quint32 x1 = bigEndian ? qFromBigEndian<quint32>(bytes + i + 4)
                                 : qFromLittleEndian<quint32>(bytes + i + 4);
    s[0] += x0 + s[1];
    s[1] += x1 + s[0];
  }
}

}  // namespace

bool logLosesCommits(const QByteArray& log) {
  if (log.isEmpty()) return false;
  if (log.size() < kHeaderBytes) return true;
  const char* data = log.constData();
  const quint32 magic = word(data);
  const quint32 pageSize = word(data + 8);
  const bool bigEndian = (magic & 1) != 0;
  quint32 s[2] = {0, 0};
  checksum(data, 24, bigEndian, s);
  const bool headerSound = (magic & ~1u) == kMagic && pageSize >= 512 && pageSize <= 65536 &&
                           (pageSize & (pageSize - 1)) == 0 && s[0] == word(data + 24) &&
                           s[1] == word(data + 28);
  if (!headerSound) return log.size() > kHeaderBytes;
  const qsizetype frameBytes = kFrameHeaderBytes + qsizetype(pageSize);
  if ((log.size() - kHeaderBytes) % frameBytes != 0) return true;

  const quint32 salt1 = word(data + 16);
  const quint32 salt2 = word(data + 20);
  qsizetype at = kHeaderBytes;
  // The frames SQLite reads back.
  for (; at < log.size(); at += frameBytes) {
    const char* frame = data + at;
    if (word(frame + 8) != salt1 || word(frame + 12) != salt2 || word(frame) == 0) break;
    quint32 next[2] = {s[0], s[1]};
    checksum(frame, 8, bigEndian, next);
    checksum(frame + kFrameHeaderBytes, pageSize, bigEndian, next);
    if (next[0] != word(frame + 16) || next[1] != word(frame + 20)) break;
    s[0] = next[0];
    s[1] = next[1];
  }
  // Past that point: a commit that SQLite will not see. Its salts are not asked for: a byte
  // flipped in them is what stopped SQLite. (The store truncates its log whenever it starts it
  // anew, so frames of an older generation do not linger past the current one.)
  for (; at < log.size(); at += frameBytes)
    if (word(data + at + 4) != 0) return true;
  return false;
}
