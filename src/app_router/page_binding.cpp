#include "app_router/page_binding.h"

// Made on its first call, so registrations during static initialisation in any file find it ready.
PageBindings& PageBindings::application() {
  static PageBindings bindings;
  return bindings;
}
