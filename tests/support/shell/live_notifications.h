#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <chrono>
#include <memory>

#include "app/erp_app.h"
#include "core/config/environments.h"
#include "core/notifications/notification_cubit.h"
#include "core/sse/sse_client.h"
#include "support/loopback/loopback_server.h"
#include "support/sse/live_session.h"

// The live notification state of a signed-in user over a real event client that reads a loopback
// stream: a test makes notifications arrive and signs the user out.
struct LiveNotifications {
  LiveNotifications() {
    using namespace std::chrono_literals;
    server.setHandler([](const LoopbackRequest&) { return LoopbackReply::stream(); });
    Environments::setValuesForTesting({{QStringLiteral("SSE_URL"), server.baseUrl()}});
    session.signIn(7);
    client = std::make_unique<SseClient>(&session.cache, SseDurations{10ms, 50ms, 50ms});
    owned = std::make_unique<NotificationCubit>(client.get(), &session.cache);
    cubit = owned.get();
  }
  ~LiveNotifications() {
    root.reset();
    owned.reset();
    client.reset();
    Environments::setValuesForTesting({});
  }

  // Mounts a root object (without a router) that provides these notifications, as start-up does.
  void mountRoot() {
    ERPApp::Parts parts;
    parts.makeRouter = [](QObject*) -> AppRouter* { return nullptr; };
    parts.makeNotifications = [this](QObject*) -> QObject* { return cubit; };
    root = std::make_unique<ERPApp>(std::move(parts));
  }

  // Sends one notification for every user and waits until it is listed.
  bool arrive(const QString& title) {
    if (!QTest::qWaitFor([this] {
          return server.openStreamCount() == 1 && client->state() == SseClient::State::open;
        }))
      return false;
    const qint64 before = cubit->latestSerial();
    const QByteArray payload =
        QJsonDocument(QJsonObject{{QStringLiteral("title"), title}}).toJson(QJsonDocument::Compact);
    server.push("event: wms-event\ndata: " + payload + "\n\n");
    return QTest::qWaitFor([this, before] { return cubit->latestSerial() != before; });
  }
  // Signs the user out and waits until the list is emptied.
  bool signOut() {
    session.signOut();
    return QTest::qWaitFor([this] { return cubit->count() == 0; });
  }

  LoopbackServer server;
  LiveSession session;
  std::unique_ptr<SseClient> client;
  std::unique_ptr<NotificationCubit> owned;
  NotificationCubit* cubit = nullptr;
  std::unique_ptr<ERPApp> root;
};
