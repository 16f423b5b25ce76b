#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "core/product/product_name.h"

class ApiClient;
class ServiceRegistry;

// Names products by code. Each code is looked up on the server once and remembered for the rest
// of the run, also when the server knows no such product; callers asking for a code while its
// lookup runs share that one lookup. A failed lookup is not remembered, so the next call asks
// again. No error leaves it: failures give none.
class ProductNameResolver : public QObject {
  Q_OBJECT
 public:
  explicit ProductNameResolver(ApiClient& api, QObject* parent = nullptr);
  ~ProductNameResolver() override;

  // None for an empty code and when the lookup fails or finds no product; a code already known
  // to have no product gives its remembered entry (with an empty name).
  QCoro::Task<std::optional<ProductName>> resolve(QString code);
  // The remembered entry of a code; never asks the server.
  std::optional<ProductName> cacheOf(const QString& code) const;

  // The paging query text that selects a code: {"code":"<code>"}, written by a JSON writer.
  static QString queryFor(const QString& code);

  class Lookup;

 private:
  QCoro::Task<void> _fetch(QString code, std::shared_ptr<Lookup> lookup);

  ApiClient& api_;
  QHash<QString, ProductName> cache_;
  QHash<QString, std::shared_ptr<Lookup>> inFlight_;
};

// A resolver over the ApiClient of `registry`.
std::unique_ptr<ProductNameResolver> createProductNameResolver(ServiceRegistry& registry);
