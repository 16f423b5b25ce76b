/*
 * Checks the themes built by getLightTheme and getDarkTheme. Some colours stay fixed whatever the
 * seed, some are copied from ColorScheme::tonalSpot for that seed and brightness, and some take
 * the seed's RGB with a fixed alpha. The tests also cover the semantic colours, the text scale,
 * the toast colours and their string form, the font lists, and AppThemeData::lerp. Interpolated
 * values are checked channel by channel with isMidpoint, and the ends of a lerp must equal the two
 * themes exactly. Expected colours are written as ARGB integers and turned into QColor through
 * argb so the alpha byte is kept.
 */
#include <QMetaProperty>
#include <QTest>

#include "core/themes/app_font.h"
#include "core/themes/app_theme_data.h"

namespace {
// fromRgba reads the top byte as alpha, so 0x00000000 is fully transparent rather than opaque
// black.
QColor argb(QRgb value) {
  return QColor::fromRgba(value);
}

// Whether every colour of `c` lies halfway between `a` and `b`, channel by channel.
bool isMidpoint(const QColor& c, const QColor& a, const QColor& b) {
  // Channels are compared as floats within 1e-4 rather than for equality, so small rounding in an
  // interpolated colour does not fail the check. Alpha is compared as well.
  const auto mid = [](float x, float y, float m) { return qAbs((x + y) / 2 - m) < 1e-4; };
  return mid(a.redF(), b.redF(), c.redF()) && mid(a.greenF(), b.greenF(), c.greenF()) &&
         mid(a.blueF(), b.blueF(), c.blueF()) && mid(a.alphaF(), b.alphaF(), c.alphaF());
}
}  // namespace

class TestAppTheme : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void seeds_data() {
    QTest::addColumn<QRgb>("seed");
    QTest::newRow("default") << 0xFF1677FFu;
    QTest::newRow("green") << 0xFF00B578u;
    QTest::newRow("red") << 0xFFFF0000u;
    QTest::newRow("black") << 0xFF000000u;
  }

  // Whatever the seed, the brand blue and the fixed controls stay; the generated roles follow it.
  void brandRolesStayWhileGeneratedRolesFollowTheSeed_data() { seeds_data(); }
  void brandRolesStayWhileGeneratedRolesFollowTheSeed() {
    QFETCH(QRgb, seed);
    const AppThemeData light = getLightTheme(seed);
    const AppThemeData dark = getDarkTheme(seed);
    // These brand values are identical for every seed row, black included, so these roles ignore
    // the seed.
    QCOMPARE(light.colorScheme.primary, argb(0xFF1677FF));
    QCOMPARE(dark.colorScheme.primary, argb(0xFF4096FF));
    QCOMPARE(light.primaryColor, argb(0xFF1677FF));
    QCOMPARE(light.elevatedButton.backgroundColor, argb(0xFF1677FF));
    QCOMPARE(dark.elevatedButton.backgroundColor, argb(0xFF4096FF));
    QCOMPARE(light.input.focusedBorderColor, argb(0xFF1677FF));
    QCOMPARE(dark.tabBar.indicatorColor, argb(0xFF4096FF));
    // surfaceTint is fully transparent for every seed.
    QCOMPARE(light.colorScheme.surfaceTint, argb(0x00000000));

    // The expected values come from calling tonalSpot directly with the same seed. The test
    // therefore checks that the roles are copied, not what the generator computes.
    const ColorScheme generated = ColorScheme::tonalSpot(seed, Brightness::Light);
    QCOMPARE(light.colorScheme.secondary, generated.secondary);
    QCOMPARE(light.colorScheme.tertiary, generated.tertiary);
    QCOMPARE(light.colorScheme.surfaceContainerHigh, generated.surfaceContainerHigh);
    QCOMPARE(dark.colorScheme.inversePrimary,
             ColorScheme::tonalSpot(seed, Brightness::Dark).inversePrimary);
  }

  void darkSeedColouredParts_data() {
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<QRgb>("primaryContainer");
    QTest::addColumn<QRgb>("secondaryContainer");
    QTest::addColumn<QRgb>("onSecondaryContainer");
    QTest::newRow("green") << 0xFF00B578u << 0xFF144A39u << 0xFF18332Bu << 0xFFE5F7F1u;
    QTest::newRow("default") << 0xFF1677FFu << 0xFF1A3762u << 0xFF1B2A40u << 0xFFE7F1FFu;
  }

  // Dark containers, chip selection, scroll-bar thumb and text selection are made from the seed.
  void darkSeedColouredParts() {
    QFETCH(QRgb, seed);
    QFETCH(QRgb, primaryContainer);
    QFETCH(QRgb, secondaryContainer);
    QFETCH(QRgb, onSecondaryContainer);
    const AppThemeData dark = getDarkTheme(seed);
    QCOMPARE(dark.colorScheme.primaryContainer, argb(primaryContainer));
    QCOMPARE(dark.colorScheme.secondaryContainer, argb(secondaryContainer));
    QCOMPARE(dark.colorScheme.onSecondaryContainer, argb(onSecondaryContainer));
    QCOMPARE(dark.chip.selectedColor, argb(primaryContainer));
    // Masking drops the seed's alpha so a fixed alpha can be put on top. For the green seed this
    // gives a selection colour of 0x6600B578 and a resting dark thumb of 0x4D00B578.
    const QRgb rgb = seed & 0x00FFFFFFu;
    QCOMPARE(dark.textSelection.selectionColor, argb(0x66000000u | rgb));
    QCOMPARE(dark.scrollBar.thumbColor, argb(0x4D000000u | rgb));
    QCOMPARE(dark.scrollBar.thumbHoveredColor, argb(0x80000000u | rgb));
    // The light thumb is the blue primary, half as opaque at rest.
    const AppThemeData light = getLightTheme(seed);
    QCOMPARE(light.scrollBar.thumbColor, argb(0x401677FF));
    QCOMPARE(light.scrollBar.thumbHoveredColor, argb(0x801677FF));
    // Both brightnesses keep the thumb always visible.
    QVERIFY(light.scrollBar.thumbAlwaysVisible && dark.scrollBar.thumbAlwaysVisible);
  }

  void noSeedMeansTheDefaultSeed() {
    // The seed is optional: no argument and std::nullopt must both equal the themes built from
    // 0xFF1677FF, the same blue asserted as the light primary.
    QCOMPARE(getLightTheme(), getLightTheme(0xFF1677FF));
    QCOMPARE(getDarkTheme(std::nullopt), getDarkTheme(0xFF1677FF));
  }

  void cardsAndSnackBars() {
    const AppThemeData light = getLightTheme();
    const AppThemeData dark = getDarkTheme();
    QCOMPARE(light.card.borderWidth, 1.0);
    QCOMPARE(light.card.borderColor, argb(0xFFEEF0F5));
    QCOMPARE(dark.card.borderWidth, 0.0);
    // The snack bar style is compared as a whole and is identical for both brightnesses.
    QCOMPARE(light.snackBar, dark.snackBar);
    QCOMPARE(light.snackBar.backgroundColor, argb(0xFF3D4350));
  }

  // Semantic colours depend on the brightness alone.
  void semanticColoursFollowTheBrightness_data() { seeds_data(); }
  void semanticColoursFollowTheBrightness() {
    QFETCH(QRgb, seed);
    const AppThemeData dark = getDarkTheme(seed);
    const AppThemeData light = getLightTheme(seed);
    QCOMPARE(dark.semantic.semanticSuccess, argb(0xFF23C38A));
    QCOMPARE(dark.semantic.hairline, argb(0xFF2A2B30));
    QCOMPARE(light.semantic.semanticSuccess, argb(0xFF00B578));
    QCOMPARE(light.semantic.textSecondary, argb(0xFF5E6773));
    // Beyond the spot checks, the whole semantic set must equal AppSemanticColors::of for that
    // brightness, so no seed colour leaks into it.
    QCOMPARE(dark.semantic, AppSemanticColors::of(Brightness::Dark));
    QCOMPARE(light.semantic, AppSemanticColors::of(Brightness::Light));
  }

  void textStylesTakeOnSurface() {
    for (const AppThemeData& theme : {getLightTheme(), getDarkTheme()}) {
      const QColor expected =
          theme.brightness() == Brightness::Dark ? argb(0xFFE8E8EA) : argb(0xFF1F1F1F);
      const QMetaObject& meta = AppTextTheme::staticMetaObject;
      // Starting at propertyOffset reads only AppTextTheme's own properties. Every text style it
      // declares is covered without naming it, and QVERIFY2 reports the name of the first style
      // whose colour differs.
      for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        // readOnGadget reads the property from the theme's textTheme value, and the result is
        // converted to AppTextStyle.
        const auto style = meta.property(i).readOnGadget(&theme.textTheme).value<AppTextStyle>();
        QVERIFY2(style.color == expected, meta.property(i).name());
        QCOMPARE(style.letterSpacing, 0.0);
      }
    }
    const AppTextTheme scale = getLightTheme().textTheme;
    QCOMPARE(scale.displayLarge.pixelSize, 32.0);
    QCOMPARE(scale.titleMedium.weight, 500);
    QCOMPARE(scale.bodyMedium.height, 1.35);
    QCOMPARE(scale.labelSmall.pixelSize, 11.0);
  }

  void toastColoursAndTheirTextForm() {
    const SnackBarColor light = getLightTheme().extension.snackBarColor;
    // Colours print as eight lowercase hex digits, alpha first, in the fixed order error, info,
    // warning, success.
    QCOMPARE(light.toString(),
             QStringLiteral("SnackBarColor(error: Color(0xfffa3535), info: Color(0xff1677ff), "
                            "warning: Color(0xffff8f1f), success: Color(0xff00b578))"));
    QVERIFY(getDarkTheme().extension.toString().startsWith(
        QStringLiteral("AppThemeExtension(snackBarColor: SnackBarColor(error: Color(0xffff6060)")));
  }

  // Halfway through a switch from light to dark every toast colour is halfway.
  void lerpMidpointOfTheToastColours() {
    const AppThemeData light = getLightTheme();
    const AppThemeData dark = getDarkTheme();
    const AppThemeData mid = light.lerp(dark, 0.5);
    QVERIFY(isMidpoint(mid.extension.snackBarColor.error, argb(0xFFFA3535), argb(0xFFFF6060)));
    // Interpolating the extension on its own must give exactly what the whole-theme lerp put in
    // its extension.
    QCOMPARE(light.extension.lerp(dark.extension, 0.5), mid.extension);
    // Surface and body-text colours are checked too, so the colour scheme and the text theme are
    // interpolated alongside the extension.
    QVERIFY(isMidpoint(mid.colorScheme.surface, argb(0xFFFFFFFF), argb(0xFF1C1C1E)));
    QVERIFY(isMidpoint(mid.textTheme.bodyMedium.color, argb(0xFF1F1F1F), argb(0xFFE8E8EA)));
  }

  // The ends of an interpolation are the two themes themselves, down to every nested value.
  void lerpEndsAtBothThemes() {
    // Using different seeds on each side makes the themes differ in their seed-driven roles as
    // well.
    const AppThemeData light = getLightTheme(0xFF00B578);
    const AppThemeData dark = getDarkTheme(0xFF7F2BD9);
    // At t = 0 and t = 1 the whole result must compare equal to the inputs, so every nested value
    // has to land exactly on its end point.
    QCOMPARE(light.lerp(dark, 0.0), light);
    QCOMPARE(light.lerp(dark, 1.0), dark);
    // Brightness is not blended: at 0.4 it is still Light and at 0.6 it is already Dark.
    QCOMPARE(light.lerp(dark, 0.4).colorScheme.brightness, Brightness::Light);
    QCOMPARE(light.lerp(dark, 0.6).colorScheme.brightness, Brightness::Dark);
  }

  void windowsFallbackFonts() {
    // The Windows list is compared exactly, order included, and it ends with the emoji family.
    QCOMPARE(AppFont::fontFamilyFallbackFor(AppFont::Platform::Windows),
             QStringList({"system-font", "Microsoft YaHei", "PingFang SC", "HarmonyOS Sans SC",
                          "MiSans", "Microsoft YaHei", "sans-serif", "Segoe UI Emoji"}));
    QCOMPARE(AppFont::emojiFontFamilyFor(AppFont::Platform::Windows),
             QStringList{"Segoe UI Emoji"});
    // With no argument the list is the one for the platform running the test, so only relations
    // that hold on any platform are checked.
    const QStringList here = AppFont::fontFamilyFallback();
    QCOMPARE(here.back(), AppFont::emojiFontFamily().back());
    QCOMPARE(getLightTheme().fontFamily, QStringLiteral("Noto Sans SC"));
    // The theme carries the running platform's fallback list.
    QCOMPARE(getDarkTheme().fontFamilyFallback, here);
  }
};

QTEST_GUILESS_MAIN(TestAppTheme)
#include "tst_app_theme.moc"
