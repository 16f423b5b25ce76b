#pragma once

#include <QByteArray>

// Whether SQLite, opening its database with this write-ahead log, would leave out changes that
// were committed, without a word. SQLite reads a log's frames in order while their salts and
// running checksums hold and keeps what the last commit among them covers; whatever follows is
// dropped. Neither its result codes nor its integrity checks tell that this happened, so the log
// is read here the way SQLite's recovery reads it. Damage is:
// - a commit mark on a frame beyond the point where SQLite stops;
// - a log that ends inside its header or inside a frame (a cut: the frames that followed are
//   gone, and with them the commits they may have held);
// - a damaged header followed by frames (SQLite reads none of them).
// A sound log, an empty one, and one that ends with the whole frames of a transaction that never
// committed are not damage.
bool logLosesCommits(const QByteArray& log);
