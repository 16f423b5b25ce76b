#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <thread>

// A server on 127.0.0.1 that answers every connection with `head` (status line and headers, as
// given) and then, unless told to stall, with `filler` repeated for as long as the client reads.
// It runs on a thread of its own and writes only what the connection takes, so the bytes it
// sends cost its own process nothing: what a test measures is what the client keeps. Connections
// are served one after the other.
class EndlessSource {
 public:
  EndlessSource(QByteArray head, QByteArray filler, bool stallAfterHead = false);
  ~EndlessSource();
  EndlessSource(const EndlessSource&) = delete;
  EndlessSource& operator=(const EndlessSource&) = delete;

  QString baseUrl() const;
  int connections() const { return connections_.load(); }
  // Bytes of filler written to every connection so far.
  qint64 bytesSent() const { return bytesSent_.load(); }

 private:
  void run();
  void serve(int connection);

  QByteArray head_;
  QByteArray filler_;
  bool stall_;
  int listener_ = -1;
  quint16 port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<qint64> bytesSent_{0};
  std::thread thread_;
};

// The process's resident memory: now, and the most it reached since `resetPeak` (Linux; -1
// elsewhere or when the kernel keeps the figure from us).
namespace process_memory {
qint64 residentBytes();
// False when the peak cannot be reset; the peak then counts from the process's start.
bool resetPeak();
qint64 peakBytes();
}  // namespace process_memory
