#pragma once

#include <QObject>

// Pinged on every server, network and unknown failure of a server call. It holds no state;
// anything that wants to react to failures across the application connects to `notified`.
class GlobalErrorNotifier : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  void notifyListeners() { Q_EMIT notified(); }

 Q_SIGNALS:
  void notified();
};
