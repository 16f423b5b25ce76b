/*
 * Carries SIGTERM and SIGINT from a signal handler to the event loop. The handler writes each
 * signal's number as one byte into a nonblocking socket pair, and a notifier on the read end emits
 * it as received. Construction installs the handler and keeps the earlier dispositions;
 * destruction restores them, then closes both ends. On Windows nothing is done.
 */
#include "quit_signals.h"

#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

#ifndef Q_OS_WIN
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};
// The write end is used by the handler, the read end by the notifier.
int pipeEnds[2] = {-1, -1};
struct sigaction previous[2];

extern "C" void onQuitSignal(int number) {
  // Saved and restored because write may change errno under the interrupted code.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  // Nothing to do when the pipe is full: a request to end is waiting already.
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
  errno = saved;
}

}  // namespace
#endif

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
#ifndef Q_OS_WIN
  // On failure notifier_ stays null, so no handler is installed and the destructor returns at
  // once.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0) return;
  for (int end : pipeEnds) {
    ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    ::fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
  struct sigaction action = {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &action, &previous[i]);
#endif
}

QuitSignals::~QuitSignals() {
#ifndef Q_OS_WIN
  if (!notifier_) return;
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
  delete notifier_;
  for (int& end : pipeEnds) {
    ::close(end);
    end = -1;
  }
#endif
}

void QuitSignals::readPipe() {
#ifndef Q_OS_WIN
  unsigned char byte = 0;
  while (::read(pipeEnds[0], &byte, 1) == 1) Q_EMIT received(byte);
#endif
}
