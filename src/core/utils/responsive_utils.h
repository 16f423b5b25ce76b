#pragma once

class ResponsiveUtils {
 public:
  // Below 600 logical pixels wide counts as a phone-sized window.
  static constexpr bool isMobile(double screenWidth) { return screenWidth < 600.0; }
};
