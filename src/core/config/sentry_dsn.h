#pragma once

#include <QString>

namespace sentry {
// Whether an error-reporting address can be used: not empty, holds "@", parses as a URI and its
// path has at least one non-empty segment.
bool _sentryDsnUsable(const QString& dsn);
}  // namespace sentry
