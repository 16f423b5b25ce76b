#pragma once

#include <windows.h>

#include <optional>

namespace win32 {
// The window attribute that asks for a dark title bar.
inline constexpr DWORD kImmersiveDarkModeAttribute = 20;

// Sets a window attribute (DwmSetWindowAttribute's shape); tests pass a recording one.
using WindowAttributeSetter = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// The user's "AppsUseLightTheme" setting; none when it is missing or not a 32-bit value.
std::optional<DWORD> readAppsUseLightTheme();

// Paints the title bar of `window` dark exactly when the apps' theme is dark (the setting is 0);
// when the setting cannot be read the title bar is left as it is. Answers whether it was set.
bool applyTitleBarTheme(HWND window, WindowAttributeSetter setAttribute = nullptr);

// Whether a window message says that the system's colours or light/dark theme changed. Windows
// announces the light/dark switch only as a setting change named "ImmersiveColorSet".
bool isThemeChangeMessage(UINT message, LPARAM lParam);
}  // namespace win32
