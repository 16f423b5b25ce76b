/*
 * Reports whether the system wants a dark appearance: a source based on the application palette
 * that signals on palette changes, and a factory that picks the Windows source or this one at
 * compile time.
 */
#include "core/themes/system_brightness_source.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include "core/themes/windows_brightness_source.h"

PaletteBrightnessSource::PaletteBrightnessSource(QObject* parent) : SystemBrightnessSource(parent) {
  // Without an application object no filter is installed, and changed() is never emitted.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool PaletteBrightnessSource::isDark() const {
  // Only a GUI application has a palette; a core-only or missing application counts as light.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
  const QPalette palette = QGuiApplication::palette();
  return palette.color(QPalette::Window).lightness() <
         palette.color(QPalette::WindowText).lightness();
}

bool PaletteBrightnessSource::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QCoreApplication::instance() &&
      event->type() == QEvent::ApplicationPaletteChange) {
    Q_EMIT changed();
  }
  // Passes the base result on, so the filter never consumes the palette event.
  return SystemBrightnessSource::eventFilter(watched, event);
}

std::unique_ptr<SystemBrightnessSource> SystemBrightnessSource::createDefault() {
#ifdef Q_OS_WIN
  return std::make_unique<WindowsBrightnessSource>();
#else
  return std::make_unique<PaletteBrightnessSource>();
#endif
}
