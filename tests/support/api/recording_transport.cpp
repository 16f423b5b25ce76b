#include "support/api/recording_transport.h"

QCoro::Task<QJsonValue> RecordingTransport::unary(QString path, QString method,
                                                  std::optional<QByteArray> body,
                                                  TransportMeta meta) {
  calls_.append({path, method, body, meta});
  // Hand out a copy: co_return may move from what it is given.
  QJsonValue answer = answer_;
  co_return answer;
}
