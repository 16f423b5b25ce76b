/*
 * A loopback listener that is never accepted from, Linux only. The constructor listens with a
 * backlog of 0 and opens four non-blocking connections that fill the queue, then sleeps 20 ms so
 * their handshakes can finish before a test connects. The destructor closes the filler sockets and
 * then the listener.
 */
#include "support/loopback/loopback_blackhole.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtGlobal>

namespace {

sockaddr_in loopbackAddress(quint16 port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

}  // namespace

LoopbackBlackhole::LoopbackBlackhole() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = loopbackAddress(0);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener_, 0) != 0) {
    // qFatal ends the test process, so a test never runs against a listener that failed.
    qFatal("loopback blackhole cannot listen");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Nobody accepts, so a few connections fill the accept queue; the kernel then ignores every
  // further handshake and the connecting side waits on its own.
  for (int i = 0; i < 4; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) break;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    sockaddr_in to = loopbackAddress(port_);
    ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
    // The filler sockets stay open until destruction; closing one would free a slot in the queue.
    fillers_.append(fd);
  }
  ::usleep(20000);
}

LoopbackBlackhole::~LoopbackBlackhole() {
  for (int fd : std::as_const(fillers_)) ::close(fd);
  if (listener_ >= 0) ::close(listener_);
}

QString LoopbackBlackhole::baseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}
