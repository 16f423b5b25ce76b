#pragma once

namespace transport {
// Registers the HTTP client, made on first use from the configuration.
void init();
}  // namespace transport
