/*
 * Forwards every call to an inner transport and counts the calls not yet answered. Each call holds
 * a guard on a shared counter for the whole life of its coroutine.
 */
#include "support/session/counting_transport.h"

namespace {
// Counts one call from its start to its end, whichever way it ends.
struct InFlight {
  explicit InFlight(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
  ~InFlight() { --*count_; }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  std::shared_ptr<int> count_;
};
}  // namespace

CountingTransport::CountingTransport(std::unique_ptr<ClientTransport> inner)
    : inner_(std::move(inner)) {}

QCoro::Task<QJsonValue> CountingTransport::unary(QString path, QString method,
                                                 std::optional<QByteArray> body,
                                                 TransportMeta meta) {
  // The guard is made before the inner call starts and destroyed when the coroutine ends, so an
  // answer that throws still lowers the count.
  const InFlight counted(inFlight_);
  QCoro::Task<QJsonValue> call =
      inner_->unary(std::move(path), std::move(method), std::move(body), std::move(meta));
  QJsonValue answer = co_await std::move(call);
  co_return answer;
}
