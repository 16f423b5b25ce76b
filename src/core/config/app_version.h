#pragma once

#include <QString>

namespace app_version {
// The product version, "<major>.<minor>.<patch>+<build number>" (the program's version
// resource carries the same text).
QString versionText();
}  // namespace app_version
