#include "support/api/recording_transport.h"

#include <utility>

QCoro::Task<QJsonValue> RecordingTransport::unary(QString path, QString method,
                                                  std::optional<QByteArray> body,
                                                  TransportMeta meta) {
  calls_.append({path, method, body, meta});
  if (std::exception_ptr failure = std::exchange(failure_, nullptr))
    std::rethrow_exception(failure);
  // Hand out a copy: co_return may move from what it is given.
  QJsonValue answer = answer_;
  co_return answer;
}
