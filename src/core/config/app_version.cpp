/*
 * Answers the version text fixed at build time in the product version header.
 */
#include "core/config/app_version.h"

#include "version/product_version.h"

QString app_version::versionText() {
  return QStringLiteral(TARVOLT_VERSION_TEXT);
}
