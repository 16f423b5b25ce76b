#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <chrono>
#include <memory>
#include <optional>

#include "core/themes/app_theme_cubit.h"
#include "core/themes/app_theme_data.h"
#include "core/themes/system_brightness_source.h"

class QQmlEngine;
class QJSEngine;

// The theme on screen. It is made from the chosen brightness (or the system's, when following
// it) and the seed colour; every change of those cross-fades the old theme into the new one,
// every colour and size interpolated, over `duration` with a linear curve. QML reads it as the
// singleton `Theme`: one property per part of the theme (`Theme.colorScheme.primary`,
// `Theme.card.radius`, `Theme.textTheme.bodyMedium.pixelSize`, ...), all announced by
// themeChanged.
class ThemeController : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Theme)
  QML_SINGLETON
  Q_PROPERTY(AppThemeData theme READ theme NOTIFY themeChanged)
  Q_PROPERTY(bool isDark READ isDark NOTIFY themeChanged)
  Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)
  Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY themeChanged)
  Q_PROPERTY(QStringList fontFamilyFallback READ fontFamilyFallback NOTIFY themeChanged)
  Q_PROPERTY(QColor scaffoldBackgroundColor READ scaffoldBackgroundColor NOTIFY themeChanged)
  Q_PROPERTY(QColor primaryColor READ primaryColor NOTIFY themeChanged)
  Q_PROPERTY(QColor iconColor READ iconColor NOTIFY themeChanged)
  Q_PROPERTY(ColorScheme colorScheme READ colorScheme NOTIFY themeChanged)
  Q_PROPERTY(AppTextTheme textTheme READ textTheme NOTIFY themeChanged)
  Q_PROPERTY(AppSemanticColors semantic READ semantic NOTIFY themeChanged)
  Q_PROPERTY(SnackBarColor snackBarColor READ snackBarColor NOTIFY themeChanged)
  Q_PROPERTY(CardStyle card READ card NOTIFY themeChanged)
  Q_PROPERTY(ChipStyle chip READ chip NOTIFY themeChanged)
  Q_PROPERTY(ListTileStyle listTile READ listTile NOTIFY themeChanged)
  Q_PROPERTY(DialogStyle dialog READ dialog NOTIFY themeChanged)
  Q_PROPERTY(BottomSheetStyle bottomSheet READ bottomSheet NOTIFY themeChanged)
  Q_PROPERTY(SnackBarStyle snackBar READ snackBar NOTIFY themeChanged)
  Q_PROPERTY(TabBarStyle tabBar READ tabBar NOTIFY themeChanged)
  Q_PROPERTY(ProgressIndicatorStyle progressIndicator READ progressIndicator NOTIFY themeChanged)
  Q_PROPERTY(BottomNavigationStyle bottomNavigation READ bottomNavigation NOTIFY themeChanged)
  Q_PROPERTY(DividerStyle divider READ divider NOTIFY themeChanged)
  Q_PROPERTY(PopupMenuStyle popupMenu READ popupMenu NOTIFY themeChanged)
  Q_PROPERTY(SearchBarStyle searchBar READ searchBar NOTIFY themeChanged)
  Q_PROPERTY(ScrollBarStyle scrollBar READ scrollBar NOTIFY themeChanged)
  Q_PROPERTY(InputStyle input READ input NOTIFY themeChanged)
  Q_PROPERTY(TextSelectionStyle textSelection READ textSelection NOTIFY themeChanged)
  Q_PROPERTY(AppBarStyle appBar READ appBar NOTIFY themeChanged)
  Q_PROPERTY(ButtonStyle elevatedButton READ elevatedButton NOTIFY themeChanged)
  Q_PROPERTY(ButtonStyle filledButton READ filledButton NOTIFY themeChanged)
  Q_PROPERTY(ButtonStyle outlinedButton READ outlinedButton NOTIFY themeChanged)
  Q_PROPERTY(SegmentedButtonStyle segmentedButton READ segmentedButton NOTIFY themeChanged)

 public:
  static constexpr std::chrono::milliseconds kDefaultDuration{200};

  // Shows the light theme of the default seed until the first apply().
  explicit ThemeController(std::unique_ptr<SystemBrightnessSource> system,
                           std::chrono::milliseconds duration = kDefaultDuration,
                           QObject* parent = nullptr);
  ~ThemeController() override;

  enum class Transition { CrossFade, Immediate };

  // Chooses the theme: `brightness` fixes it, none follows the system. The first call shows the
  // theme at once (start-up, before the first frame), as does Immediate; other changes
  // cross-fade. A choice that gives the theme already aimed at changes nothing.
  void apply(std::optional<Brightness> brightness, QRgb seed,
             Transition transition = Transition::CrossFade);

  // Keeps the theme on the cubit's choices: its stored theme mode and its state's seed colour
  // (the default accent while the state has none). The start-up states show at once.
  void follow(AppThemeCubit& cubit);

  const AppThemeData& theme() const { return shown_; }
  // Where the theme is heading (equal to theme() when not animating).
  const AppThemeData& target() const { return target_; }
  bool isDark() const { return target_.brightness() == Brightness::Dark; }
  bool animating() const;
  QString fontFamily() const { return shown_.fontFamily; }
  QStringList fontFamilyFallback() const { return shown_.fontFamilyFallback; }
  QColor scaffoldBackgroundColor() const { return shown_.scaffoldBackgroundColor; }
  QColor primaryColor() const { return shown_.primaryColor; }
  QColor iconColor() const { return shown_.iconColor; }
  ColorScheme colorScheme() const { return shown_.colorScheme; }
  AppTextTheme textTheme() const { return shown_.textTheme; }
  AppSemanticColors semantic() const { return shown_.semantic; }
  SnackBarColor snackBarColor() const { return shown_.extension.snackBarColor; }
  CardStyle card() const { return shown_.card; }
  ChipStyle chip() const { return shown_.chip; }
  ListTileStyle listTile() const { return shown_.listTile; }
  DialogStyle dialog() const { return shown_.dialog; }
  BottomSheetStyle bottomSheet() const { return shown_.bottomSheet; }
  SnackBarStyle snackBar() const { return shown_.snackBar; }
  TabBarStyle tabBar() const { return shown_.tabBar; }
  ProgressIndicatorStyle progressIndicator() const { return shown_.progressIndicator; }
  BottomNavigationStyle bottomNavigation() const { return shown_.bottomNavigation; }
  DividerStyle divider() const { return shown_.divider; }
  PopupMenuStyle popupMenu() const { return shown_.popupMenu; }
  SearchBarStyle searchBar() const { return shown_.searchBar; }
  ScrollBarStyle scrollBar() const { return shown_.scrollBar; }
  InputStyle input() const { return shown_.input; }
  TextSelectionStyle textSelection() const { return shown_.textSelection; }
  AppBarStyle appBar() const { return shown_.appBar; }
  ButtonStyle elevatedButton() const { return shown_.elevatedButton; }
  ButtonStyle filledButton() const { return shown_.filledButton; }
  ButtonStyle outlinedButton() const { return shown_.outlinedButton; }
  SegmentedButtonStyle segmentedButton() const { return shown_.segmentedButton; }

  // The instance of the service registry, for the QML engine; QML never owns it.
  static ThemeController* create(QQmlEngine* qml, QJSEngine* js);

 Q_SIGNALS:
  void themeChanged();
  void animatingChanged();

 private:
  void retarget(Transition transition);
  void show(const AppThemeData& theme);

  std::unique_ptr<SystemBrightnessSource> system_;
  QVariantAnimation animation_;
  std::optional<Brightness> brightness_;
  QRgb seed_ = kDefaultSeedColor;
  bool applied_ = false;
  AppThemeData from_;
  AppThemeData target_;
  AppThemeData shown_;
};
