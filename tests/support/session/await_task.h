#pragma once

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "support/wait_bound.h"

// Runs a task to its end in a local event loop and gives its result or rethrows its failure
// (QCoro::waitFor never returns from a task that throws). A task still running after `limit`
// fails the wait, so a test cannot hang on it.
template <class T>
T awaitTask(QCoro::Task<T> task,
            std::chrono::milliseconds limit = std::chrono::milliseconds(kWaitMs)) {
  using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
  QEventLoop loop;
  std::exception_ptr error;
  std::optional<Stored> result;
  bool done = false;
  auto drive = [&]() -> QCoro::Task<void> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        result.emplace(true);
      } else {
        result.emplace(co_await std::move(task));
      }
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  };
  auto running = drive();
  if (!done) {
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (!done) throw std::runtime_error("the task did not finish in time");
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

// Suspends until the event loop's next turn, as a store or a server answers later than the call.
inline QCoro::Task<void> yieldToEventLoop() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(0);
  co_await timer;
}
