#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// What an awaited call ended with: its value, or what it threw. A coroutine cannot co_await in a
// catch handler, and a holder must check its guard and its ticket after the call whether it
// failed or not; so it awaits the call's outcome and then decides, in one place:
//
//   Outcome<QList<WaveInfo>> items = co_await outcomeOf(repository_.listWaves(1));
//   if (!guard || !lists_.isNewest(ticket)) co_return;
//   if (items.failed()) co_return publish(WaveFailureState{messageKeyOf(items.error())});
//   publish(WaveListReady{items.take(), ...});
template <class T>
class Outcome {
 public:
  explicit Outcome(T value) : value_(std::move(value)) {}
  explicit Outcome(std::exception_ptr error) : error_(std::move(error)) {}

  bool failed() const { return error_ != nullptr; }
  // What the call threw; null when it succeeded.
  const std::exception_ptr& error() const { return error_; }
  // The value of a call that succeeded.
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T take() { return std::move(*value_); }

 private:
  std::optional<T> value_;
  std::exception_ptr error_;
};

template <>
class Outcome<void> {
 public:
  Outcome() = default;
  explicit Outcome(std::exception_ptr error) : error_(std::move(error)) {}

  bool failed() const { return error_ != nullptr; }
  const std::exception_ptr& error() const { return error_; }

 private:
  std::exception_ptr error_;
};

// Whether `error` holds a `Failure` (or a failure derived from it); false when it is null.
template <class Failure>
bool failedWith(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const Failure&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Awaits `call` and answers its outcome; whatever it throws is caught and kept.
template <class T>
QCoro::Task<Outcome<T>> outcomeOf(QCoro::Task<T> call) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(call);
      co_return Outcome<void>();
    } else {
      co_return Outcome<T>(co_await std::move(call));
    }
  } catch (...) {
    co_return Outcome<T>(std::current_exception());
  }
}
