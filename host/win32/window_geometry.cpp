/*
 * Scales a logical window rectangle by a monitor's effective DPI and applies it with SetWindowPos.
 */
#include "window_geometry.h"

#include <shellscalingapi.h>

win32::WindowRect win32::scaledWindowRect(POINT origin, SIZE size, UINT dpi) {
  // At 144 DPI the scale is 1.5, so an origin of (101, 40) becomes (151, 60), since 151.5 is cut
  // toward zero.
  const double scale = dpi / 96.0;
  return {static_cast<int>(origin.x * scale), static_cast<int>(origin.y * scale),
          static_cast<int>(size.cx * scale), static_cast<int>(size.cy * scale)};
}

void win32::placeWindow(HWND window, POINT origin, SIZE size) {
  UINT dpiX = 96;
  UINT dpiY = 96;
  const HMONITOR monitor = MonitorFromPoint(origin, MONITOR_DEFAULTTONEAREST);
  // On failure dpiX is set back to 96, which leaves the rectangle unscaled.
  if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY))) dpiX = 96;
  const WindowRect rect = scaledWindowRect(origin, size, dpiX);
  SetWindowPos(window, nullptr, rect.x, rect.y, rect.width, rect.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}
