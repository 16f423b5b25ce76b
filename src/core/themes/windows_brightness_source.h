#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>

#include "core/themes/system_brightness_source.h"

// Windows' "apps use light theme" personalisation setting. The value is read from the current
// user's registry; a WM_SETTINGCHANGE for "ImmersiveColorSet" makes it read again.
class WindowsBrightnessSource final : public SystemBrightnessSource,
                                      public QAbstractNativeEventFilter {
  Q_OBJECT
 public:
  explicit WindowsBrightnessSource(QObject* parent = nullptr);
  ~WindowsBrightnessSource() override;
  bool isDark() const override { return dark_; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  bool dark_ = false;
};
#endif
