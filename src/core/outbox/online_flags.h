#pragma once

#include <QObject>
#include <optional>

class ConnectivityBloc;

// A stream of online flags: every `flag` signal is one element. Subscribing is connecting to it;
// cancelling is disconnecting. `latest` is the last element, for a subscriber that comes after it.
class OnlineFlags : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  void push(bool online) {
    latest_ = online;
    Q_EMIT flag(online);
  }
  std::optional<bool> latest() const { return latest_; }

  // The connectivity states of `bloc`, each as true exactly when it is a ConnectivitySuccess.
  // The state the bloc has already reported (not the initial one) is the latest element.
  static OnlineFlags* fromConnectivity(ConnectivityBloc* bloc, QObject* parent = nullptr);

 Q_SIGNALS:
  void flag(bool online);

 private:
  std::optional<bool> latest_;
};
