#include <QTest>

#include "core/themes/app_theme_data.h"
#include "core/themes/status_palette.h"

namespace {

// Hue in degrees; grey has none.
float hueOf(const QColor& c) {
  return c.toHsl().hslHueF() * 360.0f;
}

}  // namespace

class TestStatusPalette : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void contrastOfKnownPairs() {
    QCOMPARE(qRound(StatusPalette::contrast(Qt::black, Qt::white) * 10), 210);
    QCOMPARE(StatusPalette::contrast(Qt::white, Qt::white), 1.0);
    // Order does not matter.
    QCOMPARE(StatusPalette::contrast(QColor(0x1677FF), Qt::white),
             StatusPalette::contrast(Qt::white, QColor(0x1677FF)));
  }

  // Every colour a status pill is drawn in, in both themes, on a card and on the page: the text
  // keeps the pill's hue and reads at 4.5:1 or better (pills that already read keep their colour).
  void pillTextReadsInBothThemes_data() {
    QTest::addColumn<QColor>("hue");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<qreal>("tint");
    const AppThemeData light = getLightTheme();
    const AppThemeData dark = getDarkTheme();
    const QMetaEnum colors = QMetaEnum::fromType<StatusPalette::Color>();
    for (const bool isDark : {false, true}) {
      const AppThemeData& theme = isDark ? dark : light;
      QList<std::pair<QByteArray, QColor>> hues;
      for (int i = 0; i <= StatusPalette::Grey; ++i)
        hues.append({colors.valueToKey(i), StatusPalette::of(StatusPalette::Color(i))});
      // The theme's colours that pages also give pills (a loading list's, an unknown status).
      hues.append({"primary", theme.colorScheme.primary});
      hues.append({"textTertiary", theme.semantic.textTertiary});
      hues.append({"outline", theme.colorScheme.outline});
      for (const auto& [name, hue] : hues)
        for (const qreal tint : {0.12, 0.15})
          QTest::addRow("%s %s %.2f", name.constData(), isDark ? "dark" : "light", tint)
              << hue << isDark << tint;
    }
  }
  void pillTextReadsInBothThemes() {
    QFETCH(QColor, hue);
    QFETCH(bool, dark);
    QFETCH(qreal, tint);
    const AppThemeData theme = dark ? getDarkTheme() : getLightTheme();
    const QList<QColor> backgrounds{theme.card.color, theme.scaffoldBackgroundColor};
    const QColor text = StatusPalette::readableOn(hue, backgrounds, tint);
    for (const QColor& background : backgrounds) {
      const QColor pill = StatusPalette::blend(background, hue, tint);
      QVERIFY2(StatusPalette::contrast(text, pill) >= StatusPalette::kTextContrast,
               qPrintable(QStringLiteral("%1 on %2: %3")
                              .arg(text.name(), pill.name())
                              .arg(StatusPalette::contrast(text, pill))));
    }
    if (hue.toHsl().hslSaturationF() > 0.1f)
      QVERIFY2(qAbs(hueOf(text) - hueOf(hue)) < 3.0f, qPrintable(text.name() + " " + hue.name()));
    // Light pills get a darker text, dark pills a lighter one (or the hue itself when it reads).
    if (text != hue) QCOMPARE(text.lightnessF() < hue.lightnessF(), !dark);
  }
};

QTEST_GUILESS_MAIN(TestStatusPalette)
#include "tst_status_palette.moc"
