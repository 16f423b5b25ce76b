/*
 * Tracks whether Windows apps should be dark by reading the current user's AppsUseLightTheme
 * registry value. It reads the value at construction and again on each settings broadcast naming
 * ImmersiveColorSet. It emits changed only when the result flips.
 */
#include "core/themes/windows_brightness_source.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <QCoreApplication>

namespace {
// True when the user chose dark apps; light when the value is missing (older Windows).
bool readAppsUseDarkTheme() {
  // Starting at 1 means light, but the status check below already treats any failed read as light.
  DWORD value = 1;
  DWORD size = sizeof(value);
  const LSTATUS status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
  // AppsUseLightTheme set to 0 means dark.
  return status == ERROR_SUCCESS && value == 0;
}
}  // namespace

WindowsBrightnessSource::WindowsBrightnessSource(QObject* parent)
    : SystemBrightnessSource(parent), dark_(readAppsUseDarkTheme()) {
  // Without a running application no filter is installed, so the value stays as first read.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

WindowsBrightnessSource::~WindowsBrightnessSource() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool WindowsBrightnessSource::nativeEventFilter(const QByteArray& eventType, void* message,
                                                qintptr*) {
  if (eventType != "windows_generic_MSG") return false;
  const MSG* msg = static_cast<const MSG*>(message);
  // A zero lParam means the broadcast names no settings area.
  if (msg->message != WM_SETTINGCHANGE || msg->lParam == 0) return false;
  const auto* area = reinterpret_cast<const wchar_t*>(msg->lParam);
  if (lstrcmpW(area, L"ImmersiveColorSet") != 0) return false;
  const bool dark = readAppsUseDarkTheme();
  if (dark != dark_) {
    dark_ = dark;
    Q_EMIT changed();
  }
  // Returning false lets Qt go on handling the message normally.
  return false;
}
#endif
