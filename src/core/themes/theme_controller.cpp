/*
 * Drives the theme on screen. apply, or the cubit through follow, sets the brightness and the
 * seed; retarget builds the target and either shows it at once or runs a linear animation from 0
 * to 1, whose every frame shows from_ interpolated towards target_. show() is the only writer of
 * shown_, which QML reads, and it emits themeChanged each time. create gives QML the registry's
 * instance.
 */
#include "core/themes/theme_controller.h"

#include <QEasingCurve>
#include <QJSEngine>
#include <QQmlEngine>

#include "core/registry/service_registry.h"

ThemeController::ThemeController(std::unique_ptr<SystemBrightnessSource> system,
                                 std::chrono::milliseconds duration, QObject* parent)
    : QObject(parent), system_(std::move(system)) {
  from_ = target_ = shown_ = getLightTheme();
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  animation_.setDuration(static_cast<int>(duration.count()));
  animation_.setEasingCurve(QEasingCurve::Linear);
  // Value changes while the animation is not running are ignored, so only an active fade rewrites
  // the shown theme.
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    if (animation_.state() != QAbstractAnimation::Running) return;
    show(from_.lerp(target_, value.toDouble()));
  });
  connect(&animation_, &QVariantAnimation::stateChanged, this, &ThemeController::animatingChanged);
  // Lands exactly on the target after the last frame; stop() does not emit finished, so a retarget
  // that stops a fade causes no jump.
  connect(&animation_, &QVariantAnimation::finished, this, [this] { show(target_); });
  if (system_) {
    connect(system_.get(), &SystemBrightnessSource::changed, this, [this] {
      // Acts only after the first apply, and only while following the system.
      if (applied_ && !brightness_) retarget(Transition::CrossFade);
    });
  }
}

ThemeController::~ThemeController() = default;

void ThemeController::apply(std::optional<Brightness> brightness, QRgb seed,
                            Transition transition) {
  brightness_ = brightness;
  seed_ = seed;
  retarget(transition);
}

void ThemeController::follow(AppThemeCubit& cubit) {
  const auto update = [this, &cubit] {
    std::optional<Brightness> brightness;
    if (cubit.themeMode() == ThemeMode::light) brightness = Brightness::Light;
    if (cubit.themeMode() == ThemeMode::dark) brightness = Brightness::Dark;
    const AppThemeState& state = cubit.state();
    std::optional<QColor> seed;
    Transition transition = Transition::CrossFade;
    // Start-up states switch at once; a modified state cross-fades.
    if (const auto* initial = std::get_if<AppThemeInitial>(&state)) {
      seed = initial->seedColor;
      transition = Transition::Immediate;
    } else {
      seed = std::get<AppThemeModified>(state).seedColor;
    }
    apply(brightness, seed ? seed->rgba() : kDefaultSeedColor, transition);
  };
  connect(&cubit, &AppThemeCubit::stateChanged, this, update);
  // Applies the cubit's current state now, not only at its next change.
  update();
}

bool ThemeController::animating() const {
  return animation_.state() == QAbstractAnimation::Running;
}

void ThemeController::retarget(Transition transition) {
  const bool dark =
      brightness_ ? *brightness_ == Brightness::Dark : (system_ != nullptr && system_->isDark());
  AppThemeData next = dark ? getDarkTheme(seed_) : getLightTheme(seed_);
  // Read before applied_ is set, so the first call shows its theme at once even when a CrossFade
  // is requested.
  const bool first = !applied_;
  applied_ = true;
  // An unchanged target leaves any running fade going towards it.
  if (next == target_) return;
  target_ = std::move(next);
  animation_.stop();
  if (first || transition == Transition::Immediate || animation_.duration() <= 0) {
    show(target_);
    return;
  }
  // A change during a cross-fade starts the next one from what is on screen now.
  from_ = shown_;
  animation_.start();
}

void ThemeController::show(const AppThemeData& theme) {
  shown_ = theme;
  Q_EMIT themeChanged();
}

ThemeController* ThemeController::create(QQmlEngine*, QJSEngine*) {
  ThemeController* controller = nullptr;
  ServiceRegistry& registry = ServiceRegistry::current();
  if (registry.isRegistered<ThemeController>()) {
    controller = &registry.get<ThemeController>();
  } else {
    // Without start-up (a QML document loaded on its own) the registry gets a controller that
    // follows the system with the default seed.
    registry.registerSingleton(
        std::make_unique<ThemeController>(SystemBrightnessSource::createDefault()));
    controller = &registry.get<ThemeController>();
    controller->apply(std::nullopt, kDefaultSeedColor);
  }
  // Keeps the QML engine from deleting the registry's controller.
  QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
  return controller;
}
