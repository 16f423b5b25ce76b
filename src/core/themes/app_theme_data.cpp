/*
 * Builds the light and dark AppThemeData from a seed colour. Each theme starts from the seed's
 * tonal-spot scheme and overrides its fixed roles. applyCommon then fills the shared settings, and
 * the per-brightness builder adds the component styles. The light theme pins its primary and
 * containers, so the seed reaches it only through generated roles left as they are. The dark theme
 * also washes the seed into its containers, scrollbar and selection. getLightTheme and
 * getDarkTheme fall back to kDefaultSeedColor, and lerp leaves interpolation to theme_lerp.
 */
#include "core/themes/app_theme_data.h"

#include <cmath>

#include "core/themes/app_font.h"
#include "core/themes/theme_lerp.h"

namespace {

// Wraps fromRgba, so a value's top byte is its alpha.
QColor argb(QRgb value) {
  return QColor::fromRgba(value);
}

const QColor kWhite = argb(0xFFFFFFFF);
// Used wherever a tint, border or fill must draw nothing.
const QColor kTransparent = argb(0x00000000);

// The colour with its alpha replaced by `alpha` (0..255).
QColor withAlpha(QRgb color, int alpha) {
  // Keeps the RGB bits and shifts the new alpha into the top byte. alpha must lie in 0..255; every
  // caller passes a literal in range (64, 77, 102, 128 or 153).
  return argb((color & 0x00FFFFFFu) | (static_cast<QRgb>(alpha) << 24));
}

// `color` at `alpha` composited source-over onto the opaque `background`.
QColor blendOnto(QRgb color, int alpha, QRgb background) {
  const auto channel = [&](int src, int dst) {
    // For each channel this is (alpha*src + (255-alpha)*dst)/255, rounded to nearest. For example,
    // alpha 77 with src 200 over dst 0 gives 15400/255 = 60.4, so 60.
    return static_cast<int>(std::lround((alpha * src + (255 - alpha) * dst) / 255.0));
  };
  // The result is always opaque; neither input's own alpha is read.
  return QColor(channel(qRed(color), qRed(background)), channel(qGreen(color), qGreen(background)),
                channel(qBlue(color), qBlue(background)));
}

// The brand's fixed roles over the generated scheme: the primary stays blue whatever the seed.
ColorScheme buildLightColorScheme(QRgb seed) {
  // tonalSpot fills every role from the seed, and the lines below overwrite the brand roles, so
  // only the roles not listed here still depend on the seed.
  ColorScheme s = ColorScheme::tonalSpot(seed, Brightness::Light);
  s.primary = argb(0xFF1677FF);
  s.onPrimary = kWhite;
  s.primaryContainer = argb(0xFFE6F4FF);
  s.onPrimaryContainer = argb(0xFF0958D9);
  s.secondaryContainer = argb(0xFFE6F4FF);
  s.onSecondaryContainer = argb(0xFF0958D9);
  s.surface = kWhite;
  s.onSurface = argb(0xFF1F1F1F);
  s.onSurfaceVariant = argb(0xFF666666);
  s.outline = argb(0xFFE5E6EB);
  s.outlineVariant = argb(0xFFF0F1F5);
  s.error = argb(0xFFFA3535);
  s.onError = kWhite;
  // Transparent here, as it is in every component style below that has a surfaceTintColor.
  s.surfaceTint = kTransparent;
  return s;
}

// In the dark the containers are the seed washed onto the dark surface, so they follow the seed.
ColorScheme buildDarkColorScheme(QRgb seed) {
  ColorScheme s = ColorScheme::tonalSpot(seed, Brightness::Dark);
  s.primary = argb(0xFF4096FF);
  s.onPrimary = kWhite;
  // Alpha 77 is about 30% of the seed over the dark surface.
  s.primaryContainer = blendOnto(seed, 77, 0xFF1C1C1E);
  // The on-container roles wash the seed onto opaque white at about 15% (38) or 10% (26), so they
  // stay light.
  s.onPrimaryContainer = blendOnto(seed, 38, 0xFFFFFFFF);
  s.secondaryContainer = blendOnto(seed, 38, 0xFF1C1C1E);
  s.onSecondaryContainer = blendOnto(seed, 26, 0xFFFFFFFF);
  s.surface = argb(0xFF1C1C1E);
  s.onSurface = argb(0xFFE8E8EA);
  s.onSurfaceVariant = argb(0xFFA9AEB8);
  s.outline = argb(0xFF3A3B40);
  s.outlineVariant = argb(0xFF2A2B30);
  s.error = argb(0xFFFF6060);
  s.onError = kWhite;
  s.surfaceTint = kTransparent;
  return s;
}

// The three button kinds share a capsule of at least 64 x 40 with a 14 / 500 label.
ButtonStyle capsuleButton(QColor background, QColor foreground, double borderWidth, QColor border) {
  // Only the colours and the border differ between button kinds; sizes, padding and label are
  // fixed here.
  return {.backgroundColor = background,
          .foregroundColor = foreground,
          .elevation = 0,
          .borderWidth = borderWidth,
          .borderColor = border,
          .minWidth = 64,
          .minHeight = 40,
          .paddingHorizontal = 20,
          .paddingVertical = 0,
          .labelSize = 14,
          .labelWeight = 500,
          .stadium = true};
}

// Radius 12 and no elevation. The light card draws a 1 px border; the dark one passes width 0 and
// a transparent colour.
CardStyle buildCardTheme(QColor background, double borderWidth, QColor border) {
  return {.color = background,
          .elevation = 0,
          .margin = 0,
          .radius = 12,
          .borderWidth = borderWidth,
          .borderColor = border,
          .clipAntiAlias = true};
}

// The checkmark colour is set but hidden by showCheckmark false. A selected chip drops its border
// (width 0) and shows only its fill.
ChipStyle buildChipTheme(QColor background, QColor selected, QColor border) {
  return {.backgroundColor = background,
          .selectedColor = selected,
          .checkmarkColor = kWhite,
          .showCheckmark = false,
          .borderWidth = 1,
          .borderColor = border,
          .selectedBorderWidth = 0,
          .stadium = true};
}

// The modal and the normal sheet share one background; the drag handle is 36 by 4.
BottomSheetStyle buildBottomSheetTheme(QColor background, QColor dragHandle) {
  return {.backgroundColor = background,
          .modalBackgroundColor = background,
          .surfaceTintColor = kTransparent,
          .topRadius = 16,
          .showDragHandle = true,
          .dragHandleColor = dragHandle,
          .dragHandleWidth = 36,
          .dragHandleHeight = 4,
          .maxWidth = 640};
}

// Hint text is 14 against 15 for typed text.
SearchBarStyle buildSearchBarTheme(QColor background, QColor text, QColor hint) {
  return {.backgroundColor = background,
          .elevation = 0,
          .radius = 10,
          .textSize = 15,
          .textColor = text,
          .hintSize = 14,
          .hintColor = hint};
}

// Title and content both take onSurface, so only size and weight set them apart.
DialogStyle buildDialogTheme(const ColorScheme& s, QColor background) {
  return {.backgroundColor = background,
          .surfaceTintColor = kTransparent,
          .radius = 16,
          .titleSize = 16,
          .titleWeight = 600,
          .titleColor = s.onSurface,
          .contentSize = 14,
          .contentColor = s.onSurface};
}

// Icons and subtitles share onSurfaceVariant.
ListTileStyle buildListTileTheme(const ColorScheme& s) {
  return {.iconColor = s.onSurfaceVariant,
          .titleSize = 15,
          .titleColor = s.onSurface,
          .subtitleSize = 13,
          .subtitleColor = s.onSurfaceVariant,
          .compact = true};
}

InputStyle buildInputDecorationTheme(QColor fill, QColor hint, QColor focused, QColor error) {
  // The enabled and plain borders are transparent, so a field outlines itself only on focus or
  // error.
  return {.filled = true,
          .fillColor = fill,
          .contentPadding = 12,
          .hintSize = 14,
          .hintColor = hint,
          .floatingLabelBehavior = QStringLiteral("auto"),
          .floatingLabelAlignment = QStringLiteral("start"),
          .dense = false,
          .borderRadius = 10,
          .borderWidth = 1,
          .enabledBorderColor = kTransparent,
          .borderColor = kTransparent,
          .focusedBorderColor = focused,
          .errorBorderColor = error,
          .focusedErrorBorderColor = error};
}

// The thumb is always shown at idleAlpha and at 128 (about half) on hover; light's 64 is about a
// quarter.
ScrollBarStyle buildScrollbarTheme(QRgb thumb, int idleAlpha) {
  return {.thumbAlwaysVisible = true,
          .thickness = 6,
          .radius = 4,
          .thumbColor = withAlpha(thumb, idleAlpha),
          .thumbHoveredColor = withAlpha(thumb, 128)};
}

// The shadow is black at `shadowOpacity`: faint on the light surface, deeper in the dark.
PopupMenuStyle buildPopupMenuTheme(QColor background, QColor icon, float shadowOpacity) {
  // fromRgbF takes opacity in 0..1: 0.08 for light, 0.30 for dark.
  return {.color = background,
          .radius = 12,
          .elevation = 4,
          .surfaceTintColor = kTransparent,
          .iconColor = icon,
          .shadowColor = QColor::fromRgbF(0, 0, 0, shadowOpacity)};
}

// Selected and unselected labels share size 14 and differ only in weight (600 against 400) and
// colour.
TabBarStyle buildTabBarTheme(QColor selected, QColor unselected) {
  return {.indicatorColor = selected,
          .indicatorThickness = 3,
          .indicatorFitsLabel = true,
          .showDivider = false,
          .labelColor = selected,
          .labelSize = 14,
          .labelWeight = 600,
          .unselectedLabelColor = unselected,
          .unselectedLabelSize = 14,
          .unselectedLabelWeight = 400};
}

// The selection handle takes the cursor colour.
TextSelectionStyle buildTextSelectionTheme(QColor cursor, QColor selection) {
  return {.cursorColor = cursor, .selectionColor = selection, .selectionHandleColor = cursor};
}

// Title and icons share the foreground colour, and a 1 px bottom border takes the place of
// elevation.
AppBarStyle buildAppBarTheme(QColor background, QColor border, QColor foreground) {
  return {.backgroundColor = background,
          .elevation = 0,
          .scrolledUnderElevation = 0,
          .surfaceTintColor = kTransparent,
          .bottomBorderWidth = 1,
          .bottomBorderColor = border,
          .iconColor = foreground,
          .centerTitle = true,
          .titleSpacing = 16,
          .titleSize = 16,
          .titleWeight = 600,
          .titleColor = foreground};
}

// Icons are 24 and labels 11 in both states; only the label weight and the colours change.
BottomNavigationStyle buildBottomNavigationTheme(QColor background, QColor selected,
                                                 QColor unselected) {
  return {.height = 56,
          .backgroundColor = background,
          .surfaceTintColor = kTransparent,
          .showIndicator = false,
          .selectedIconSize = 24,
          .selectedIconColor = selected,
          .selectedLabelSize = 11,
          .selectedLabelWeight = 600,
          .selectedLabelColor = selected,
          .unselectedIconSize = 24,
          .unselectedIconColor = unselected,
          .unselectedLabelSize = 11,
          .unselectedLabelWeight = 400,
          .unselectedLabelColor = unselected};
}

// Both brightnesses share one snack bar look; the per-kind toast colours come from buildExtension.
SnackBarStyle buildSnackBarTheme() {
  return {.floating = true,
          .backgroundColor = argb(0xFF3D4350),
          .contentColor = kWhite,
          .contentSize = 13,
          .elevation = 0,
          .radius = 10,
          .insetHorizontal = 24,
          .insetVertical = 12};
}

// The toast colours of a brightness.
AppThemeExtension buildExtension(QColor error, QColor info, QColor warning, QColor success) {
  // These four colours equal the status colours that AppSemanticColors::of gives for the same
  // brightness.
  return {.snackBarColor = {.error = error, .info = info, .warning = warning, .success = success}};
}

// Settings both themes share.
void applyCommon(AppThemeData& t, const ColorScheme& scheme) {
  // Nothing set here is assigned again by the per-brightness builders, which run after it.
  t.useMaterial3 = true;
  t.fontFamily = AppFont::fontFamily();
  // The platform's fallback list, built anew on each call.
  t.fontFamilyFallback = AppFont::fontFamilyFallback();
  t.colorScheme = scheme;
  t.textTheme = appTextTheme(scheme);
  // The semantic set is chosen from the scheme's brightness field.
  t.semantic = AppSemanticColors::of(scheme.brightness);
  t.primaryColor = scheme.primary;
  t.listTile = buildListTileTheme(scheme);
  t.snackBar = buildSnackBarTheme();
  // Filled buttons use the scheme's primary and onPrimary in both themes.
  t.filledButton = capsuleButton(scheme.primary, scheme.onPrimary, 0, kTransparent);
}

// The seed is used only to generate the scheme.
AppThemeData buildLightTheme(QRgb seed) {
  const ColorScheme scheme = buildLightColorScheme(seed);
  AppThemeData t;
  applyCommon(t, scheme);
  t.scaffoldBackgroundColor = argb(0xFFF5F7FA);
  t.iconColor = argb(0xFF1F1F1F);
  t.extension =
      buildExtension(argb(0xFFFA3535), argb(0xFF1677FF), argb(0xFFFF8F1F), argb(0xFF00B578));
  t.card = buildCardTheme(kWhite, 1, argb(0xFFEEF0F5));
  t.chip = buildChipTheme(kWhite, argb(0xFFE6F4FF), argb(0xFFD9DCE3));
  t.dialog = buildDialogTheme(scheme, kWhite);
  t.bottomSheet = buildBottomSheetTheme(kWhite, argb(0xFFDDE1E7));
  t.tabBar = buildTabBarTheme(argb(0xFF1677FF), argb(0xFF666666));
  t.progressIndicator = {.color = argb(0xFF1677FF), .linearTrackColor = argb(0xFFE8EAF0)};
  // Unselected destinations keep the bar's default colour, the scheme's onSurfaceVariant.
  t.bottomNavigation = buildBottomNavigationTheme(kWhite, scheme.primary, scheme.onSurfaceVariant);
  t.divider = {.color = argb(0xFFF0F1F5), .thickness = 1};
  t.popupMenu = buildPopupMenuTheme(kWhite, argb(0xFF1677FF), 0.08f);
  t.searchBar = buildSearchBarTheme(argb(0xFFF2F3F5), argb(0xFF1F1F1F), argb(0xFF86909C));
  // scheme.primary was pinned by buildLightColorScheme, so the light thumb ignores the seed; 64 is
  // about 25% opacity.
  t.scrollBar = buildScrollbarTheme(scheme.primary.rgba(), 64);
  t.input = buildInputDecorationTheme(argb(0xFFF7F8FA), argb(0xFF86909C), argb(0xFF1677FF),
                                      argb(0xFFFA3535));
  t.textSelection = buildTextSelectionTheme(argb(0xFF1677FF), argb(0xFFBAE0FF));
  t.appBar = buildAppBarTheme(kWhite, argb(0xFFEEF0F5), argb(0xFF1F1F1F));
  t.elevatedButton = capsuleButton(argb(0xFF1677FF), kWhite, 0, kTransparent);
  t.outlinedButton = capsuleButton(kTransparent, argb(0xFF1677FF), 1, argb(0xFFE5E6EB));
  // The default segmented button: secondary container when selected, outline borders.
  t.segmentedButton = {.selectedBackgroundColor = scheme.secondaryContainer,
                       .selectedForegroundColor = scheme.onSecondaryContainer,
                       .selectedBorderColor = scheme.outline,
                       .backgroundColor = kTransparent,
                       .foregroundColor = scheme.onSurface,
                       .borderColor = scheme.outline};
  return t;
}

// The seed feeds the scheme and also the scrollbar and selection below.
AppThemeData buildDarkTheme(QRgb seed) {
  const ColorScheme scheme = buildDarkColorScheme(seed);
  AppThemeData t;
  applyCommon(t, scheme);
  t.scaffoldBackgroundColor = argb(0xFF121212);
  t.iconColor = argb(0xFFE8E8EA);
  t.extension =
      buildExtension(argb(0xFFFF6060), argb(0xFF4096FF), argb(0xFFFFA940), argb(0xFF23C38A));
  t.card = buildCardTheme(argb(0xFF232326), 0, kTransparent);
  // A selected dark chip fills with primaryContainer, the seed at about 30% on the surface, so it
  // follows the seed.
  t.chip = buildChipTheme(kTransparent, scheme.primaryContainer, argb(0xFF3A3B40));
  t.dialog = buildDialogTheme(scheme, argb(0xFF232326));
  t.bottomSheet = buildBottomSheetTheme(argb(0xFF1C1C1E), argb(0xFF3A3B40));
  t.tabBar = buildTabBarTheme(scheme.primary, argb(0xFFA9AEB8));
  t.progressIndicator = {.color = argb(0xFF4096FF), .linearTrackColor = argb(0xFF2A2B30)};
  t.bottomNavigation =
      buildBottomNavigationTheme(argb(0xFF1C1C1E), scheme.primary, withAlpha(0xFFE8E8EA, 153));
  t.divider = {.color = argb(0xFF37373A), .thickness = 1};
  t.popupMenu = buildPopupMenuTheme(argb(0xFF232326), scheme.primary, 0.30f);
  t.searchBar = buildSearchBarTheme(argb(0xFF2A2B30), argb(0xFFE8E8EA), argb(0xFFA9AEB8));
  // The dark thumb and selection take the seed itself, not the blue primary.
  t.scrollBar = buildScrollbarTheme(seed, 77);
  t.input = buildInputDecorationTheme(argb(0xFF2A2B30), argb(0xFFA9AEB8), argb(0xFF4096FF),
                                      argb(0xFFFF6060));
  // The selection is the seed at alpha 102 (40%), under a cursor of fixed colour.
  t.textSelection = buildTextSelectionTheme(argb(0xFF4096FF), withAlpha(seed, 102));
  t.appBar = buildAppBarTheme(argb(0xFF1C1C1E), argb(0xFF2A2B30), argb(0xFFE8E8EA));
  t.elevatedButton = capsuleButton(scheme.primary, kWhite, 0, kTransparent);
  t.outlinedButton = capsuleButton(kTransparent, scheme.primary, 1, argb(0xFF3A3B40));
  t.segmentedButton = {.selectedBackgroundColor = argb(0xFF4096FF),
                       .selectedForegroundColor = kWhite,
                       .selectedBorderColor = argb(0xFF4096FF),
                       .backgroundColor = kTransparent,
                       .foregroundColor = argb(0xFFA9AEB8),
                       .borderColor = argb(0xFF3A3B40)};
  return t;
}

}  // namespace

AppThemeData AppThemeData::lerp(const AppThemeData& other, double t) const {
  // Passes t to theme_lerp::of unchanged; its range and meaning are defined there.
  return theme_lerp::of(*this, other, t);
}

AppThemeData getLightTheme(std::optional<QRgb> seedColor) {
  // An absent seed uses kDefaultSeedColor, the same default AppThemeCubit reports when no colour
  // is stored.
  return buildLightTheme(seedColor.value_or(kDefaultSeedColor));
}

AppThemeData getDarkTheme(std::optional<QRgb> seedColor) {
  // Takes the same default as the light theme, so both themes are built from one seed.
  return buildDarkTheme(seedColor.value_or(kDefaultSeedColor));
}
