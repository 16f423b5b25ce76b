/*
 * Maps each failure kind to the catalog key of its message; unknown, like any value outside the
 * four, falls back to profileUnknown.
 */
#include "features/profile/domain/profile_failure.h"

QString ProfileFailure::messageKeyOf(Kind kind) {
  switch (kind) {
    case Kind::unauthorized:
      return QStringLiteral("profileUnauthorized");
    case Kind::rejected:
      return QStringLiteral("profileRejected");
    case Kind::network:
      return QStringLiteral("profileNetwork");
    case Kind::unknown:
      break;
  }
  return QStringLiteral("profileUnknown");
}
