#pragma once

#include <QByteArray>

// Reads an SQLite write-ahead log the way the database does when it opens after a crash: frames
// are taken in order while their salts and running checksums hold, and only up to the last
// commit among them. SQLite drops everything after the first frame that fails, without a word,
// which loses committed transactions when the damage sits before them. Answers how many
// commits of the log's current generation (frames carrying the header's salts) lie beyond that
// point; 0 for a sound log, a log with only an unfinished transaction at its end, or no log.
// A log whose header is itself damaged loses every commit it holds.
int lostLogCommits(const QByteArray& log);
