#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <exception>

#include "api/client_transport.h"

// A ClientTransport that records every call and answers with a scripted value (an empty object
// unless told otherwise). It completes at once, so a test can drive a client call to the end
// without an event loop.
class RecordingTransport : public ClientTransport {
 public:
  struct Recorded {
    QString path;
    QString method;
    std::optional<QByteArray> body;
    TransportMeta meta;
  };

  QCoro::Task<QJsonValue> unary(QString path, QString method, std::optional<QByteArray> body,
                                TransportMeta meta) override;

  void answerWith(QJsonValue answer) { answer_ = std::move(answer); }
  // The next call throws this instead of answering (once).
  void failNextWith(std::exception_ptr failure) { failure_ = std::move(failure); }

  const QList<Recorded>& calls() const { return calls_; }
  const Recorded& last() const { return calls_.last(); }

 private:
  QList<Recorded> calls_;
  QJsonValue answer_ = QJsonObject();
  std::exception_ptr failure_;
};

// Runs a task that completes without waiting for events (as every call over RecordingTransport
// does) and gives its result; rethrows its failure.
template <class T>
T runNow(QCoro::Task<T> task) {
  std::optional<T> result;
  std::exception_ptr error;
  auto drive = [](QCoro::Task<T> t, std::optional<T>& out,
                  std::exception_ptr& err) -> QCoro::Task<void> {
    try {
      out = co_await std::move(t);
    } catch (...) {
      err = std::current_exception();
    }
  };
  auto done = drive(std::move(task), result, error);
  if (error) std::rethrow_exception(error);
  if (!result) throw std::logic_error("task did not complete synchronously");
  return std::move(*result);
}
