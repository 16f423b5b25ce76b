#pragma once

// A file layer under SQLite whose syncs take as long as asked: a slow disk, on any machine.
// Registered as SQLite's default over the default one; the program that includes this links the
// system's libsqlite3, the very library that Qt's SQLite driver loads, so the driver's
// connections get it too. Header only: only the programs that link SQLite include it.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace slow_sync {

// How long each sync of a file takes on top of the disk's own; 0: as the disk does.
inline std::atomic<int> delayMs{0};
// The syncs made since the layer was installed.
inline std::atomic<long> syncs{0};

namespace detail {

inline sqlite3_vfs* defaultVfs = nullptr;
inline sqlite3_vfs layer;
// The default layer gives its files one of a few tables of methods (the database and its journal
// need not share one): each met is kept with a copy whose sync is slow, so that every sync is,
// whichever file makes it.
constexpr int kTables = 8;
inline const sqlite3_io_methods* realMethods[kTables] = {};
inline sqlite3_io_methods slowMethods[kTables];

template <int N>
int sync(sqlite3_file* file, int flags) {
  ++syncs;
  if (const int ms = delayMs.load(); ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return realMethods[N]->xSync(file, flags);
}

template <int N>
void keep(const sqlite3_io_methods* real) {
  realMethods[N] = real;
  slowMethods[N] = *real;
  slowMethods[N].xSync = sync<N>;
}

// The slow copy of `real`, made at its first meeting; null when more tables were met than kept.
inline const sqlite3_io_methods* slowCopyOf(const sqlite3_io_methods* real) {
  for (int n = 0; n < kTables; ++n) {
    if (realMethods[n] == real) return &slowMethods[n];
    if (realMethods[n] != nullptr) continue;
    switch (n) {
      case 0:
        keep<0>(real);
        break;
      case 1:
        keep<1>(real);
        break;
      case 2:
        keep<2>(real);
        break;
      case 3:
        keep<3>(real);
        break;
      case 4:
        keep<4>(real);
        break;
      case 5:
        keep<5>(real);
        break;
      case 6:
        keep<6>(real);
        break;
      default:
        keep<7>(real);
        break;
    }
    return &slowMethods[n];
  }
  return nullptr;
}

// The file is the default layer's own: only its table of methods is swapped, so every other
// method gets the file it expects.
inline int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  const int rc = defaultVfs->xOpen(defaultVfs, name, file, flags, outFlags);
  if (file->pMethods)
    if (const sqlite3_io_methods* slow = slowCopyOf(file->pMethods)) file->pMethods = slow;
  return rc;
}

}  // namespace detail

inline void install() {
  using namespace detail;
  defaultVfs = sqlite3_vfs_find(nullptr);
  layer = *defaultVfs;
  layer.zName = "slow-sync";
  layer.xOpen = open;
  sqlite3_vfs_register(&layer, 1);
}

}  // namespace slow_sync
