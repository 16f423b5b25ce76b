#pragma once

#include <memory>

#include "api/client_transport.h"

// A transport that hands every call to another one and counts the calls still waiting for their
// answer: a window test knows from it whether what a page asked for has arrived, which no quiet
// spell of the screen can tell on a busy machine.
class CountingTransport : public ClientTransport {
 public:
  explicit CountingTransport(std::unique_ptr<ClientTransport> inner);

  QCoro::Task<QJsonValue> unary(QString path, QString method, std::optional<QByteArray> body,
                                TransportMeta meta) override;

  int callsInFlight() const { return *inFlight_; }

 private:
  std::unique_ptr<ClientTransport> inner_;
  // Shared with each call, which may end after the transport has gone.
  std::shared_ptr<int> inFlight_ = std::make_shared<int>(0);
};
