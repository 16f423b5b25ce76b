#pragma once

#include <QObject>
#include <QPointer>

// Guards a coroutine member of a QObject: take one at the start, check it after every co_await.
// When the object was destroyed while the coroutine was suspended, the check fails and the
// coroutine must return without touching `this`.
//
//   auto guard = CoGuard(this);
//   auto reply = co_await api.fetch();
//   if (!guard) co_return;
class CoGuard {
 public:
  explicit CoGuard(QObject* owner) : owner_(owner) {}
  explicit operator bool() const { return !owner_.isNull(); }
  bool alive() const { return !owner_.isNull(); }

 private:
  QPointer<QObject> owner_;
};
