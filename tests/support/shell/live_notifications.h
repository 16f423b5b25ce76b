#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <memory>

#include "app/erp_app.h"
#include "core/notifications/notification_cubit.h"
#include "core/registry/service_registry.h"
#include "support/sse/live_stream.h"

// The live notification state of a signed-in user over a real event client that reads a loopback
// stream: a test makes notifications arrive and signs the user out.
struct LiveNotifications {
  LiveNotifications()
      : owned(std::make_unique<NotificationCubit>(stream.client.get(), &stream.session.cache)),
        cubit(owned.get()) {}
  // Mounts a root object (without a router) that provides these notifications in `registry`,
  // as start-up does. The registry must go before this fixture.
  void mountRoot(ServiceRegistry& registry) {
    ERPApp::Parts parts;
    parts.makeRouter = [](QObject*) -> AppRouter* { return nullptr; };
    parts.makeNotifications = [this](QObject*) -> QObject* { return cubit; };
    auto app = std::make_unique<ERPApp>(std::move(parts));
    root = app.get();
    registry.registerSingleton(std::move(app));
  }

  // Sends one notification for every user and waits until it is listed.
  bool arrive(const QString& title) {
    if (!stream.waitOpen()) return false;
    const qint64 before = cubit->latestSerial();
    const QByteArray payload =
        QJsonDocument(QJsonObject{{QStringLiteral("title"), title}}).toJson(QJsonDocument::Compact);
    stream.server.push("event: wms-event\ndata: " + payload + "\n\n");
    return QTest::qWaitFor([this, before] { return cubit->latestSerial() != before; }, kWaitMs);
  }
  // Signs the user out and waits until the list is emptied.
  bool signOut() {
    stream.session.signOut();
    return QTest::qWaitFor([this] { return cubit->count() == 0; }, kWaitMs);
  }

  LiveStream stream;
  std::unique_ptr<NotificationCubit> owned;
  NotificationCubit* cubit = nullptr;
  // The mounted root object, owned by the registry.
  ERPApp* root = nullptr;
};
