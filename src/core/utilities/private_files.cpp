#include "core/utilities/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

QString absolute(const QString& path) {
  return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

#ifdef Q_OS_UNIX
// `fd` is a `kind` of this user's that group and others can do nothing with (what they could is
// taken away; what the user may do is left as it is: a file made read-only stays so).
bool ownedAndKept(int fd, mode_t kind) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (st.st_mode & S_IFMT) != kind || st.st_uid != ::geteuid())
    return false;
  const mode_t mode = st.st_mode & 07777;
  return (mode & 077) == 0 || ::fchmod(fd, mode & ~mode_t(077)) == 0;
}

// Opens `path` itself, never what a link there points at (made with `mode` when missing).
bool opensOwnedAndKept(const QByteArray& path, int flags, mode_t kind, mode_t mode) {
  const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) return false;
  const bool owned = ownedAndKept(fd, kind);
  ::close(fd);
  return owned;
}
#endif

}  // namespace

bool private_files::makeFolder(const QString& path) {
  const QString folder = absolute(path);
  if (folder.isEmpty()) return false;
#ifdef Q_OS_UNIX
  const QByteArray native = QFile::encodeName(folder);
  // Made with its mode at once: never open to others for a moment.
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
    if (errno != ENOENT || !QDir().mkpath(QFileInfo(folder).absolutePath())) return false;
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
  }
  return opensOwnedAndKept(native, O_RDONLY | O_DIRECTORY, S_IFDIR, 0700);
#else
  return QDir().mkpath(folder) && QFileInfo(folder).isDir();
#endif
}

bool private_files::keepFile(const QString& path) {
  const QString file = absolute(path);
  if (file.isEmpty()) return false;
#ifdef Q_OS_UNIX
  return opensOwnedAndKept(QFile::encodeName(file), O_RDONLY | O_CREAT, S_IFREG, 0600);
#else
  if (QFileInfo(file).isFile()) return true;
  QFile made(file);
  return made.open(QIODevice::WriteOnly | QIODevice::NewOnly);
#endif
}
