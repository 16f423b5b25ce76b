#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QRgb>
#include <QStringList>
#include <optional>

#include "core/themes/app_semantic_colors.h"
#include "core/themes/app_text_theme.h"
#include "core/themes/app_theme_extension.h"
#include "core/themes/color_scheme.h"
#include "core/themes/component_styles.h"

// One complete theme: the colour scheme, fonts and type scale, the look of every standard
// control and the toast colours. Made by `getLightTheme` / `getDarkTheme` from the seed colour;
// screens read it by name through the QML `Theme` singleton.
struct AppThemeData {
  Q_GADGET
  QML_VALUE_TYPE(appThemeData)
  Q_PROPERTY(bool useMaterial3 MEMBER useMaterial3)
  Q_PROPERTY(QString fontFamily MEMBER fontFamily)
  Q_PROPERTY(QStringList fontFamilyFallback MEMBER fontFamilyFallback)
  Q_PROPERTY(QColor scaffoldBackgroundColor MEMBER scaffoldBackgroundColor)
  Q_PROPERTY(QColor primaryColor MEMBER primaryColor)
  Q_PROPERTY(QColor iconColor MEMBER iconColor)
  Q_PROPERTY(ColorScheme colorScheme MEMBER colorScheme)
  Q_PROPERTY(AppTextTheme textTheme MEMBER textTheme)
  Q_PROPERTY(AppSemanticColors semantic MEMBER semantic)
  Q_PROPERTY(AppThemeExtension extension MEMBER extension)
  Q_PROPERTY(CardStyle card MEMBER card)
  Q_PROPERTY(ChipStyle chip MEMBER chip)
  Q_PROPERTY(ListTileStyle listTile MEMBER listTile)
  Q_PROPERTY(DialogStyle dialog MEMBER dialog)
  Q_PROPERTY(BottomSheetStyle bottomSheet MEMBER bottomSheet)
  Q_PROPERTY(SnackBarStyle snackBar MEMBER snackBar)
  Q_PROPERTY(TabBarStyle tabBar MEMBER tabBar)
  Q_PROPERTY(ProgressIndicatorStyle progressIndicator MEMBER progressIndicator)
  Q_PROPERTY(BottomNavigationStyle bottomNavigation MEMBER bottomNavigation)
  Q_PROPERTY(DividerStyle divider MEMBER divider)
  Q_PROPERTY(PopupMenuStyle popupMenu MEMBER popupMenu)
  Q_PROPERTY(SearchBarStyle searchBar MEMBER searchBar)
  Q_PROPERTY(ScrollBarStyle scrollBar MEMBER scrollBar)
  Q_PROPERTY(InputStyle input MEMBER input)
  Q_PROPERTY(TextSelectionStyle textSelection MEMBER textSelection)
  Q_PROPERTY(AppBarStyle appBar MEMBER appBar)
  Q_PROPERTY(ButtonStyle elevatedButton MEMBER elevatedButton)
  Q_PROPERTY(ButtonStyle filledButton MEMBER filledButton)
  Q_PROPERTY(ButtonStyle outlinedButton MEMBER outlinedButton)
  Q_PROPERTY(SegmentedButtonStyle segmentedButton MEMBER segmentedButton)

 public:
  bool useMaterial3 = true;
  QString fontFamily;
  QStringList fontFamilyFallback;
  QColor scaffoldBackgroundColor;
  QColor primaryColor;
  QColor iconColor;
  ColorScheme colorScheme;
  AppTextTheme textTheme;
  AppSemanticColors semantic;
  AppThemeExtension extension;
  CardStyle card;
  ChipStyle chip;
  ListTileStyle listTile;
  DialogStyle dialog;
  BottomSheetStyle bottomSheet;
  SnackBarStyle snackBar;
  TabBarStyle tabBar;
  ProgressIndicatorStyle progressIndicator;
  BottomNavigationStyle bottomNavigation;
  DividerStyle divider;
  PopupMenuStyle popupMenu;
  SearchBarStyle searchBar;
  ScrollBarStyle scrollBar;
  InputStyle input;
  TextSelectionStyle textSelection;
  AppBarStyle appBar;
  ButtonStyle elevatedButton;
  ButtonStyle filledButton;
  ButtonStyle outlinedButton;
  SegmentedButtonStyle segmentedButton;

  Brightness brightness() const { return colorScheme.brightness; }

  // The theme at fraction t of the way from this one to `other`: every colour and size
  // interpolated linearly, texts and flags taken from `other` from the halfway point on.
  AppThemeData lerp(const AppThemeData& other, double t) const;

  bool operator==(const AppThemeData&) const = default;
};

// The default accent colour, used when the user has chosen none.
constexpr QRgb kDefaultSeedColor = 0xFF1677FF;

AppThemeData getLightTheme(std::optional<QRgb> seedColor = std::nullopt);
AppThemeData getDarkTheme(std::optional<QRgb> seedColor = std::nullopt);
