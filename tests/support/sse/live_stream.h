#pragma once

#include <QTest>
#include <chrono>
#include <memory>

#include "core/config/environments.h"
#include "core/sse/sse_client.h"
#include "support/loopback/loopback_server.h"
#include "support/sse/live_session.h"

// A real event client reading an endless loopback stream, for a session that the test signs in and
// out of. Reconnects are quick so tests do not wait on them.
struct LiveStream {
  explicit LiveStream(bool signedInFirst = true, qint64 userId = 7) {
    using namespace std::chrono_literals;
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::stream(); });
    Environments::setValuesForTesting({{QStringLiteral("SSE_URL"), server.baseUrl()}});
    if (signedInFirst) session.signIn(userId);
    client = std::make_unique<SseClient>(&session.cache, SseDurations{10ms, 50ms, 50ms});
  }
  ~LiveStream() {
    client.reset();
    Environments::setValuesForTesting({});
  }

  // Waits until the client reads the one stream the server holds open.
  bool waitOpen() {
    return QTest::qWaitFor(
        [this] {
          return server.openStreamCount() == 1 && client->state() == SseClient::State::open;
        },
        kWaitMs);
  }

  LoopbackServer server;
  LiveSession session;
  std::unique_ptr<SseClient> client;
};
