/*
 * A loopback TCP server, Linux only, plus readers of the process's memory figures. The constructor
 * binds an ephemeral port and starts a thread in run(), which accepts connections one at a time
 * and hands each to serve(). serve() reads the request head, sends head_, then writes a block
 * built from repeated filler until the client stops taking it, or, when stalling, just waits for
 * the client to close. Every poll times out after 20 ms, so the thread sees stop_ soon after the
 * destructor sets it. On other systems nothing listens and the port stays 0.
 */
#include "support/loopback/endless_source.h"

#include <QFile>
#include <QRegularExpression>

#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

EndlessSource::EndlessSource(QByteArray head, QByteArray filler, bool stallAfterHead)
    : head_(std::move(head)), filler_(std::move(filler)), stall_(stallAfterHead) {
#ifdef Q_OS_LINUX
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname reads the chosen port back.
  address.sin_port = 0;
  ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener_, 8);
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { run(); });
#endif
}

EndlessSource::~EndlessSource() {
  // stop_ is set before the join; each loop rechecks it at least every 20 ms, so the join returns
  // promptly.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
#ifdef Q_OS_LINUX
  if (listener_ >= 0) ::close(listener_);
#endif
}

QString EndlessSource::baseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void EndlessSource::run() {
#ifdef Q_OS_LINUX
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    // A time-out or an error only loops back to check stop_.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    ++connections_;
    serve(connection);
    ::close(connection);
  }
#endif
}

void EndlessSource::serve(int connection) {
#ifdef Q_OS_LINUX
  // The request head, up to its blank line.
  QByteArray request;
  char buffer[4096];
  // Reads until the blank line and ignores any body. A closed or failing connection gets no
  // answer.
  while (!stop_ && !request.contains("\r\n\r\n")) {
    pollfd readable{connection, POLLIN, 0};
    if (::poll(&readable, 1, 20) <= 0) continue;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, n);
  }
  // MSG_NOSIGNAL turns a vanished client into an error return instead of a signal.
  if (::send(connection, head_.constData(), head_.size(), MSG_NOSIGNAL) < 0) return;
  QByteArray block;
  while (block.size() < 256 * 1024) block += filler_;
  while (!stop_) {
    // A stalled answer waits for readability, which signals the client's data or its close,
    // instead of for room to write.
    pollfd writable{connection, static_cast<short>(stall_ ? POLLIN : POLLOUT), 0};
    if (::poll(&writable, 1, 20) <= 0) continue;
    if (stall_) {
      // Only the client's going away ends a stalled answer.
      if (::recv(connection, buffer, sizeof buffer, 0) <= 0) return;
      continue;
    }
    // A partial write counts only the n bytes taken.
    const ssize_t n = ::send(connection, block.constData(), block.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    bytesSent_ += n;
  }
#else
  Q_UNUSED(connection);
#endif
}

namespace process_memory {

namespace {
// Returns the field in bytes: "VmRSS: 2048 kB" gives 2097152. The result is -1 when the file
// cannot be read or lacks the field.
qint64 statusField(const char* name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpression field(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(name)),
                                 QRegularExpression::MultilineOption);
  const auto match = field.match(QString::fromLatin1(status.readAll()));
  return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : -1;
}
}  // namespace

qint64 residentBytes() {
  return statusField("VmRSS");
}

bool resetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  // Writing "5" to clear_refs resets the kernel's peak resident size, VmHWM.
  return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

qint64 peakBytes() {
  return statusField("VmHWM");
}

}  // namespace process_memory
