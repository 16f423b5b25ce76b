#pragma once

#include <QJsonObject>

#include "core/repositories/user_auth_cache.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"

// A session cache over in-memory stores, with a device id, that a test signs in and out of.
struct LiveSession {
  LiveSession() { awaitTask(cache.init()); }

  // Signs in with a fresh access token for the user; `tag` makes tokens of one user differ.
  QString signIn(qint64 userId = 7, const QString& tag = QStringLiteral("a")) {
    const QString token = tokenFor(userId, tag);
    awaitTask(cache.saveAuthInfo(token, QStringLiteral("refresh-") + tag));
    return token;
  }
  void signOut() { awaitTask(cache.clearTokens()); }

  static QString tokenFor(qint64 userId, const QString& tag) {
    return makeTestJwt(QJsonObject{{QStringLiteral("uid"), userId}, {QStringLiteral("n"), tag}});
  }

  MemoryPreferenceStore preferences;
  MemorySecretStore secrets;
  UserAuthCache cache{preferences, secrets};
};
