#pragma once

#include <QObject>
#include <memory>

// Whether the operating system asks applications for a dark appearance. The theme follows it in
// "system" mode.
class SystemBrightnessSource : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  virtual bool isDark() const = 0;

  // The source of the platform this build runs on: on Windows the personalisation setting
  // "AppsUseLightTheme", re-read when Windows announces a colour-set change; elsewhere the
  // application palette (light unless the platform's palette is a dark one).
  static std::unique_ptr<SystemBrightnessSource> createDefault();

 Q_SIGNALS:
  // The answer of isDark() may have changed.
  void changed();
};

// Follows the application palette: dark when its window colour is darker than its text colour.
class PaletteBrightnessSource final : public SystemBrightnessSource {
  Q_OBJECT
 public:
  explicit PaletteBrightnessSource(QObject* parent = nullptr);
  bool isDark() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
