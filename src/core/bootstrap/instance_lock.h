#pragma once

#include <QLockFile>
#include <QString>
#include <memory>
#include <stdexcept>

// Another copy of the program already runs on this user profile.
class AlreadyRunningError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Only one copy of the program runs per user profile: two copies would each rewrite the stored
// offline queue from their own copy and lose operations. The lock is a file in the
// application-data folder, held for as long as this object lives; a lock left behind by a copy
// that has ended (a crash) is taken over.
class InstanceLock {
 public:
  static constexpr const char* kFileName = "tarvolt_desk.lock";

  // Takes the lock in `folder` (made when missing, and kept for this OS user alone: see
  // private_files). Throws AlreadyRunningError when another running process holds it,
  // std::runtime_error when the folder is not the user's own or the file cannot be written.
  static std::unique_ptr<InstanceLock> acquire(const QString& folder);

 private:
  explicit InstanceLock(const QString& path) : file_(path) {}
  QLockFile file_;
};
