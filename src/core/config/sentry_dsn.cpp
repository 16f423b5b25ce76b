/*
 * Checks an error-reporting address before use. The path test accepts "/1" or "a//", but rejects
 * "/" and an empty path.
 */
#include "core/config/sentry_dsn.h"

#include <QUrl>

namespace sentry {

bool _sentryDsnUsable(const QString& dsn) {
  if (dsn.isEmpty() || !dsn.contains(QLatin1Char('@'))) return false;
  const QUrl url(dsn, QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QStringList segments = url.path().split(QLatin1Char('/'));
  for (const QString& s : segments) {
    if (!s.isEmpty()) return true;
  }
  return false;
}

}  // namespace sentry
