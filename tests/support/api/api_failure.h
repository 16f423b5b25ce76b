#pragma once

#include <qcoro/qcorotask.h>
#include <optional>

#include "core/transport/http/api_exception.h"
#include "support/session/await_task.h"

// Runs a server call to its end and gives the ApiException it failed with, none when it
// succeeded; any other failure is rethrown.
template <class T>
std::optional<ApiException> apiFailureOf(QCoro::Task<T> task) {
  try {
    awaitTask(std::move(task));
  } catch (const ApiException& e) {
    return e;
  }
  return std::nullopt;
}
