#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

// Appends lines that outlive a kill of the process the moment write() returns. Each line goes out
// in one write, so processes that share a ledger never interleave within a line.
class Ledger {
 public:
  explicit Ledger(const QString& path)
      : fd_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644)) {}
  ~Ledger() { ::close(fd_); }
  Ledger(const Ledger&) = delete;
  Ledger& operator=(const Ledger&) = delete;
  void line(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written = ::write(fd_, bytes.constData(), bytes.size());
  }

 private:
  int fd_;
};
