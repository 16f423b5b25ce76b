#include "core/product/product_name_resolver.h"

#include <qcoro/qcorosignal.h>

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/paging.h"
#include "api/app/service/v1/product.h"
#include "api/json_writer.h"
#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/registry/service_registry.h"

// One running lookup: every caller of its code waits for `finished` and reads the same result.
class ProductNameResolver::Lookup : public QObject {
  Q_OBJECT
 public:
  bool done = false;
  std::optional<ProductName> result;

 Q_SIGNALS:
  void finished();
};

ProductNameResolver::ProductNameResolver(ApiClient& api, QObject* parent)
    : QObject(parent), api_(api) {}

ProductNameResolver::~ProductNameResolver() = default;

QCoro::Task<std::optional<ProductName>> ProductNameResolver::resolve(QString code) {
  if (code.isEmpty()) co_return std::nullopt;
  if (std::optional<ProductName> known = cacheOf(code)) co_return known;

  std::shared_ptr<Lookup> lookup = inFlight_.value(code);
  if (!lookup) {
    lookup = std::make_shared<Lookup>();
    inFlight_.insert(code, lookup);
    detached(_fetch(code, lookup), QStringLiteral("product name lookup"));
  }
  // The lookup may have ended already (an answer that needed no waiting).
  if (!lookup->done) co_await qCoro(lookup.get(), &Lookup::finished);
  // A copy per caller: co_return may move from what it is given, and the result is shared.
  std::optional<ProductName> result = lookup->result;
  co_return result;
}

std::optional<ProductName> ProductNameResolver::cacheOf(const QString& code) const {
  if (const auto it = cache_.constFind(code); it != cache_.constEnd()) return *it;
  return std::nullopt;
}

QString ProductNameResolver::queryFor(const QString& code) {
  JsonWriter writer;
  writer.beginObject();
  writer.key(QLatin1String("code"));
  writer.string(code);
  writer.endObject();
  return QString::fromUtf8(writer.take());
}

QCoro::Task<void> ProductNameResolver::_fetch(QString code, std::shared_ptr<Lookup> lookup) {
  CoGuard guard(this);
  std::optional<ProductName> result;
  bool answered = false;
  try {
    PaginationPagingRequest request;
    request.page = 1;
    request.pageSize = 1;
    request.query = queryFor(code);
    const ProductServiceV1ListProductResponse reply =
        co_await api_.productService().list(std::move(request));
    answered = true;
    // The first product is taken as the code's, as the server ranked it.
    if (reply.items && !reply.items->isEmpty()) {
      const ProductServiceV1Product& product = reply.items->first();
      result = ProductName{product.name.value_or(QString()), product.weightGrams};
    }
  } catch (...) {
    // Network, server and format failures alike: nothing is remembered, the next call asks again.
  }
  if (guard) {
    inFlight_.remove(code);
    if (answered) cache_.insert(code, result.value_or(ProductName{}));
  }
  lookup->result = result;
  lookup->done = true;
  Q_EMIT lookup->finished();
}

std::unique_ptr<ProductNameResolver> createProductNameResolver(ServiceRegistry& registry) {
  return std::make_unique<ProductNameResolver>(registry.get<ApiClient>());
}

#include "product_name_resolver.moc"
