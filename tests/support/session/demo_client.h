#pragma once

#include <memory>

#include "support/fake_server/fake_wms_server.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/test_registry.h"

class ApiClient;
class CountingTransport;
class UserAuthCache;

// A signed-out client against a fresh local demo server: the configuration points at the server,
// the stores are in memory, and a test registry holds the token and sign-in caches, the HTTP
// client, the API client and the sign-in repository (made at first use).
//
// Going away, it first lets the stores finish what the client is still writing (a sign-in goes on
// saving after the screen has moved on), so no write lands in a store that is gone.
class DemoClient {
 public:
  static const QByteArray kAesKey;

  DemoClient();
  // Clients made from now on talk to the demo server running as a process of its own at
  // `baseUrl` ("http://127.0.0.1:<port>"); empty: to an in-process one of their own.
  static void useServerAt(const QString& baseUrl);
  ~DemoClient();
  DemoClient(const DemoClient&) = delete;
  DemoClient& operator=(const DemoClient&) = delete;

  FakeWmsServer& server() { return *server_; }
  ServiceRegistry& registry() { return **registry_; }
  UserAuthCache& tokens() { return *tokens_; }
  ApiClient& api();
  // The API calls sent and not yet answered.
  int callsInFlight() const;

  MemoryPreferenceStore prefs;
  MemorySecretStore secrets;

 private:
  std::unique_ptr<FakeWmsServer> server_;
  std::unique_ptr<ScopedTestRegistry> registry_;
  std::unique_ptr<CountingTransport> transport_;
  UserAuthCache* tokens_ = nullptr;
};
