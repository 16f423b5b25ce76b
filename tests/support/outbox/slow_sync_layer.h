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
// The default layer's methods of the file opened last (on Linux every file shares them), and
// the same with a slow sync.
inline const sqlite3_io_methods* realMethods = nullptr;
inline sqlite3_io_methods methods;

inline int sync(sqlite3_file* file, int flags) {
  ++syncs;
  if (const int ms = delayMs.load(); ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return realMethods->xSync(file, flags);
}

// The file is the default layer's own: only its table of methods is swapped, so every other
// method gets the file it expects.
inline int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  const int rc = defaultVfs->xOpen(defaultVfs, name, file, flags, outFlags);
  if (file->pMethods) {
    if (realMethods == nullptr) {
      realMethods = file->pMethods;
      methods = *realMethods;
      methods.xSync = sync;
    }
    if (file->pMethods == realMethods) file->pMethods = &methods;
  }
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
