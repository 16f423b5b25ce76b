#pragma once

#include <qcoro/qcorotask.h>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>

// Runs a task to its end in a local event loop and gives its result, or rethrows its failure
// (QCoro::waitFor never returns from a task that throws). A task still running after `limit`
// fails the wait with std::runtime_error, so a test can never hang on it.
template <class T>
T awaitOutcome(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  QEventLoop loop;
  std::exception_ptr error;
  std::optional<T> result;
  bool done = false;
  auto drive = [&]() -> QCoro::Task<void> {
    try {
      result.emplace(co_await std::move(task));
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
  return std::move(*result);
}
