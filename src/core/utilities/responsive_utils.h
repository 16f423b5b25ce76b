#pragma once

#include "core/layout/breakpoints.h"

class ResponsiveUtils {
 public:
  // A window narrower than the wide breakpoint counts as phone-sized.
  static constexpr bool isMobile(double screenWidth) { return screenWidth < Breakpoints::kWide; }
};
