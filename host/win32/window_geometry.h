#pragma once

#include <windows.h>

namespace win32 {
// A window's place in physical pixels.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The place of a window whose origin and size are given in logical pixels (96 DPI) on a monitor
// of `dpi`: each scaled by dpi / 96 and cut toward zero.
WindowRect scaledWindowRect(POINT origin, SIZE size, UINT dpi);

// Moves and sizes `window` to the logical origin and size scaled by the DPI of the monitor
// nearest to the origin.
void placeWindow(HWND window, POINT origin, SIZE size);
}  // namespace win32
