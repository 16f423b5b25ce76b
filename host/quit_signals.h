#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the requests to end that the system sends a program (SIGTERM, SIGINT) into a Qt signal on
// the thread that made this object, so that the program can end the way a closed window ends it:
// the event loop returns and everything is torn down in order, the offline queue's file closed.
// A signal handler may do almost nothing safely: it only writes the signal's number to a pipe,
// which a socket notifier reads in the event loop. Only one may exist at a time; the previous
// handlers come back when it goes.
class QuitSignals : public QObject {
  Q_OBJECT
 public:
  explicit QuitSignals(QObject* parent = nullptr);
  ~QuitSignals() override;

 Q_SIGNALS:
  // `number`: the signal that arrived.
  void received(int number);

 private:
  void readPipe();

  QSocketNotifier* notifier_ = nullptr;
};
