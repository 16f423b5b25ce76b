#pragma once

#include <QtGlobal>

// What the build targets, decided when it is compiled.
class PlatformUtils {
 public:
  static constexpr bool isApple() {
#if defined(Q_OS_APPLE) || defined(__APPLE__)
    return true;
#else
    return false;
#endif
  }
};
