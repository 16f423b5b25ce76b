#include "core/bootstrap/instance_lock.h"

#include <QDir>

#include "core/utilities/private_files.h"

std::unique_ptr<InstanceLock> InstanceLock::acquire(const QString& folder) {
  // The first thing of a run to touch the data folder: what goes in it is the user's alone.
  if (!private_files::makeFolder(folder))
    throw std::runtime_error(
        QStringLiteral("the data folder %1 cannot be made, or is not this user's own")
            .arg(QDir::toNativeSeparators(folder))
            .toStdString());
  std::unique_ptr<InstanceLock> lock(
      new InstanceLock(QDir(folder).filePath(QString::fromLatin1(kFileName))));
  // Never stale by age: only a lock whose process has gone is taken over.
  lock->file_.setStaleLockTime(0);
  if (lock->file_.tryLock(0)) {
    // QLockFile makes it under the umask.
    private_files::keepFile(QDir(folder).filePath(QString::fromLatin1(kFileName)));
    return lock;
  }
  if (lock->file_.error() == QLockFile::LockFailedError)
    throw AlreadyRunningError("another copy of the program is running on this user profile");
  throw std::runtime_error(
      QStringLiteral("cannot create the lock file in %1").arg(folder).toStdString());
}
