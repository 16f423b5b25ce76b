#pragma once

#include <QList>
#include <QString>

// A port on 127.0.0.1 that accepts TCP handshakes for nobody: its accept queue is full, so a new
// connection attempt is never answered. Lets a test see a connect time-out without leaving the
// machine.
class LoopbackBlackhole {
 public:
  LoopbackBlackhole();
  ~LoopbackBlackhole();
  LoopbackBlackhole(const LoopbackBlackhole&) = delete;
  LoopbackBlackhole& operator=(const LoopbackBlackhole&) = delete;

  quint16 port() const { return port_; }
  QString baseUrl() const;

 private:
  int listener_ = -1;
  QList<int> fillers_;
  quint16 port_ = 0;
};
