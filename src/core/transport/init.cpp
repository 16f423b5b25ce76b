/*
 * Registers the lazily built HTTP client with the current service registry.
 */
#include "core/transport/init.h"

#include "core/registry/service_registry.h"
#include "core/transport/http/http_client.h"

namespace transport {

void init() {
  registerHttpClient(ServiceRegistry::current());
}

}  // namespace transport
