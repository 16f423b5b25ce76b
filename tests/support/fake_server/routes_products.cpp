/*
 * Answers GET /app/v1/products with a page of the store's products, or 400 when listPage rejects
 * the query.
 */
#include "support/fake_server/fake_wms_server.h"

void installProductRoutes(FakeWmsServer& server) {
  FakeStore& store = server.store();
  server.router().add("GET", "/app/v1/products", [&store](FakeCall& c) {
    FakeSaid error;
    const auto page = store.listPage(QStringLiteral("products"), c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });
}
