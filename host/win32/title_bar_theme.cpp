/*
 * Reads the user's light-theme setting for apps from the registry, turns it into the window's
 * dark-mode attribute, and recognises the messages after which it should be read again.
 */
#include "title_bar_theme.h"

#include <dwmapi.h>

#include <cwchar>

std::optional<DWORD> win32::readAppsUseLightTheme() {
  DWORD value = 0;
  DWORD size = sizeof(value);
  const LSTATUS status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return value;
}

bool win32::applyTitleBarTheme(HWND window, WindowAttributeSetter setAttribute) {
  const std::optional<DWORD> light = readAppsUseLightTheme();
  if (!light) return false;
  // A setting of 0 means dark apps, so 0 gives TRUE and any other value gives FALSE.
  const BOOL dark = *light == 0 ? TRUE : FALSE;
  // Without a setter, DWM is called directly; its result is ignored.
  if (!setAttribute) setAttribute = &DwmSetWindowAttribute;
  setAttribute(window, kImmersiveDarkModeAttribute, &dark, sizeof(dark));
  return true;
}

bool win32::isThemeChangeMessage(UINT message, LPARAM lParam) {
  if (message == WM_DWMCOLORIZATIONCOLORCHANGED) return true;
  if (message != WM_SETTINGCHANGE || lParam == 0) return false;
  return std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"ImmersiveColorSet") == 0;
}
