#pragma once

#include "core/themes/system_brightness_source.h"

// The operating system's light/dark setting, set by the test.
class FakeBrightnessSource final : public SystemBrightnessSource {
  Q_OBJECT
 public:
  explicit FakeBrightnessSource(bool dark = false) : dark_(dark) {}
  bool isDark() const override { return dark_; }
  void setDark(bool dark) {
    dark_ = dark;
    Q_EMIT changed();
  }

 private:
  bool dark_;
};
