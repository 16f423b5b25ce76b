#include "core/transport/init.h"

namespace transport {

void init() {}

}  // namespace transport
