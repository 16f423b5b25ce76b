#include "core/bootstrap/instance_lock.h"

#include <QDir>

std::unique_ptr<InstanceLock> InstanceLock::acquire(const QString& folder) {
  QDir().mkpath(folder);
  std::unique_ptr<InstanceLock> lock(
      new InstanceLock(QDir(folder).filePath(QString::fromLatin1(kFileName))));
  // Never stale by age: only a lock whose process has gone is taken over.
  lock->file_.setStaleLockTime(0);
  if (lock->file_.tryLock(0)) return lock;
  if (lock->file_.error() == QLockFile::LockFailedError)
    throw AlreadyRunningError("another copy of the program is running on this user profile");
  throw std::runtime_error(
      QStringLiteral("cannot create the lock file in %1").arg(folder).toStdString());
}
