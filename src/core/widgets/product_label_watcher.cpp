/*
 * Keeps a label's code and name in step. Setting a code first takes the name from the resolver's
 * cache, and only when none is cached starts a detached coroutine look-up whose answer applies
 * just while the code is unchanged. Both setCode and setName emit textChanged, so text is always
 * rebuilt from the current pair.
 */
#include "core/widgets/product_label_watcher.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/product/product_name_resolver.h"
#include "core/registry/service_registry.h"

ProductLabelWatcher::ProductLabelWatcher(QObject* parent)
    : ProductLabelWatcher(ServiceRegistry::current().find<ProductNameResolver>(), parent) {}

ProductLabelWatcher::ProductLabelWatcher(ProductNameResolver* resolver, QObject* parent)
    : QObject(parent), resolver_(resolver) {}

QString ProductLabelWatcher::labelText(const QString& code, const QString& name) {
  // For example ("A12", "A12") and ("A12", "") give "A12", while ("A12", "Bolt") gives "A12 ·
  // Bolt".
  if (name.isEmpty() || name == code) return code;
  return code + QStringLiteral(" · ") + name;
}

QString ProductLabelWatcher::text() const {
  return labelText(code_, name_);
}

void ProductLabelWatcher::setCode(const QString& code) {
  if (code == code_) return;
  code_ = code;
  // The earlier code's name goes with it: only what is known of the new code is shown.
  const std::optional<ProductName> cached =
      resolver_ ? resolver_->cacheOf(code) : std::optional<ProductName>();
  name_ = cached ? cached->name : QString();
  Q_EMIT codeChanged();
  Q_EMIT textChanged();
  // No look-up when the cache already gave a name, when there is no resolver, or when the code was
  // cleared to empty.
  if (!name_.isEmpty() || !resolver_ || code.isEmpty()) return;
  lookUp(code);
}

void ProductLabelWatcher::lookUp(const QString& code) {
  auto run = [](ProductLabelWatcher* self, QPointer<ProductNameResolver> resolver,
                QString wanted) -> QCoro::Task<void> {
    auto guard = CoGuard(self);
    const std::optional<ProductName> found = co_await resolver->resolve(wanted);
    // The answer is dropped if the guard reports the watcher gone, if the code moved on during the
    // wait, or if the resolver found nothing.
    if (!guard || self->code_ != wanted || !found) co_return;
    self->setName(found->name);
  };
  detached(run(this, resolver_, code), QStringLiteral("product label look-up"));
}

void ProductLabelWatcher::setName(const QString& name) {
  // An empty answer never blanks a name already shown, and an unchanged one emits nothing.
  if (name.isEmpty() || name == name_) return;
  name_ = name;
  Q_EMIT textChanged();
}
