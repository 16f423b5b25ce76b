/*
 * Registers login, token refresh and logout routes that pass the request to FakeAuth and turn its
 * outcome into an HTTP response.
 */
#include "support/fake_server/fake_wms_server.h"

namespace {
// Any status other than 200 becomes an error carrying the outcome's reason and message; 200
// returns its reply.
FakeResponse fromOutcome(const FakeAuth::Outcome& o) {
  if (o.status != 200) return FakeResponse::error(o.status, o.reason, o.message);
  return FakeResponse::json(o.reply);
}
}  // namespace

void installAuthRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeAuth& auth = server.auth();
  r.add(
      "POST", "/app/v1/login",
      [&auth](FakeCall& c) { return fromOutcome(auth.login(*c.request.jsonBody())); }, true);
  // Refresh works with an expired access token: it is what refresh is for.
  r.add(
      "POST", "/app/v1/refresh-token",
      [&auth](FakeCall& c) { return fromOutcome(auth.refresh(*c.request.jsonBody())); }, true);
  r.add(
      "POST", "/app/v1/logout",
      [&auth](FakeCall& c) {
        // Replies with an empty object whether or not the authorization names a user, so logging
        // out twice still succeeds.
        if (const auto user = auth.userOf(c.request.authorization)) auth.logout(*user);
        return FakeResponse::json({});
      },
      true);
}
