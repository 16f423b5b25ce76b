#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

// The life of an object that is not a QObject, for its coroutines to check (see CoGuard). The
// object owns one as its last member, so that it ends first: a member whose destruction answers
// a waiting call finds it ended already.
class CoLifetime {
 public:
  CoLifetime() = default;
  // A copy belongs to another object, which has a life of its own.
  CoLifetime(const CoLifetime&) : CoLifetime() {}
  CoLifetime& operator=(const CoLifetime&) { return *this; }

 private:
  friend class CoGuard;
  std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

// Guards a coroutine that touches its object after a co_await: take one before the first
// co_await, check it after each one, before anything of the object (a member, a member function,
// a signal, what a reference member points at). When the object was destroyed while the
// coroutine waited, the check fails and the coroutine ends without touching it: a read hands back
// what it read, a void one returns, one that cannot do without its object rethrows the failure
// it has or fails its caller as a cancel would.
//
//   CoGuard guard(this);        // a QObject (QPointer)
//   CoGuard guard(lifetime_);   // any other object, through the CoLifetime it owns
//   auto reply = co_await api.fetch();
//   if (!guard) co_return;
//
// scripts/lint.sh fails on a member touched after a co_await with no check of the guard in
// between (tools/check_coawait_members.py).
class CoGuard {
 public:
  explicit CoGuard(const QObject* owner) : object_(owner), watchesObject_(true) {}
  explicit CoGuard(const CoLifetime& lifetime) : token_(lifetime.token_) {}

  explicit operator bool() const { return alive(); }
  bool alive() const { return watchesObject_ ? !object_.isNull() : !token_.expired(); }

 private:
  QPointer<const QObject> object_;
  std::weak_ptr<const char> token_;
  bool watchesObject_ = false;
};
