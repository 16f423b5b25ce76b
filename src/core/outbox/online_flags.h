#pragma once

#include <QObject>

class ConnectivityBloc;

// A stream of online flags: every `flag` signal is one element. Subscribing is connecting to it;
// cancelling is disconnecting.
class OnlineFlags : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  void push(bool online) { Q_EMIT flag(online); }

  // The connectivity states of `bloc`, each as true exactly when it is a ConnectivitySuccess.
  // Like the states it follows, it announces changes only, not the state at subscription.
  static OnlineFlags* fromConnectivity(ConnectivityBloc* bloc, QObject* parent = nullptr);

 Q_SIGNALS:
  void flag(bool online);
};
