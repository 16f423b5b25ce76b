#pragma once

#include <QObject>
#include <functional>

class PageHandle;
class StateHolder;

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

  // The detail page's side: fires once `page` has left and its leaving has been drawn (on the
  // next turn of the event loop), so that the list beneath reads again as it shows.
  void fireWhenLeft(PageHandle& page);

  // The list page's side: runs `reload` each time the notifier fires while `list` is open; the
  // link ends with `list`.
  void reloadWhileOpen(StateHolder& list, std::function<void()> reload);

 Q_SIGNALS:
  void valueChanged(int value);

 private:
  int value_;
};
