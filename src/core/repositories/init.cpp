#include "core/repositories/init.h"

namespace repositories {

QCoro::Task<void> init(StartupEnvironment) {
  co_return;
}

}  // namespace repositories
