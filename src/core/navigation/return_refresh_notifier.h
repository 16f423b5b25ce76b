#pragma once

#include <QObject>

// A counter that a detail page bumps once it has closed, so that the list page beneath it reloads.
// The value means nothing beyond its change; it only grows.
class ReturnRefreshNotifier : public QObject {
  Q_OBJECT
  Q_PROPERTY(int value READ value NOTIFY valueChanged)
 public:
  explicit ReturnRefreshNotifier(int value = 0, QObject* parent = nullptr)
      : QObject(parent), value_(value) {}

  int value() const { return value_; }

  // Adds one and tells every listener.
  Q_INVOKABLE void fire() {
    ++value_;
    Q_EMIT valueChanged(value_);
  }

 Q_SIGNALS:
  void valueChanged(int value);

 private:
  int value_;
};
