/*
 * Checks tonal-spot colour scheme generation against a golden JSON file. Each case's seed is
 * turned into a light scheme and a dark scheme, and every role the file lists must match its
 * expected colour, with exactly 47 roles per scheme. It also checks that the seed's alpha byte has
 * no effect. A last check is that converting a few opaque colours to HCT and back returns the same
 * ARGB value.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "core/themes/color/hct.h"
#include "core/themes/color_scheme.h"

namespace {
// Aborts the whole test run with qFatal when the file cannot be opened. JSON that does not parse
// yields an empty object instead, and the data function's non-empty check then fails the test.
QJsonObject golden() {
  QFile file(QStringLiteral(TARVOLT_TEST_DATA_DIR "/themes/tonal_spot_golden.json"));
  if (!file.open(QIODevice::ReadOnly)) qFatal("golden colour schemes missing");
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Drops the first two characters and parses the rest as hexadecimal, so for example "0xFF1677FF"
// gives 0xFF1677FF. Text that does not parse gives 0.
QRgb hex(const QString& text) {
  return text.mid(2).toUInt(nullptr, 16);
}
}  // namespace

// The generated roles against reference values of the tonal-spot scheme.
class TestColorScheme : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void everyRoleMatchesTheReference_data() {
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QJsonObject>("expected");
    // Each case yields two rows, one per brightness, named after the seed's text and "light" or
    // "dark".
    const QJsonArray cases = golden().value(QStringLiteral("cases")).toArray();
    QVERIFY(!cases.isEmpty());
    for (const QJsonValue& value : cases) {
      const QJsonObject c = value.toObject();
      const QString seed = c.value(QStringLiteral("seed")).toString();
      for (bool dark : {false, true}) {
        QTest::addRow("%s %s", qPrintable(seed), dark ? "dark" : "light")
            << hex(seed) << dark
            << c.value(dark ? QStringLiteral("dark") : QStringLiteral("light")).toObject();
      }
    }
  }

  void everyRoleMatchesTheReference() {
    QFETCH(QRgb, seed);
    QFETCH(bool, dark);
    QFETCH(QJsonObject, expected);
    const ColorScheme scheme =
        ColorScheme::tonalSpot(seed, dark ? Brightness::Dark : Brightness::Light);
    QStringList wrong;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      // Role names are looked up as Latin-1 C strings. An invalid colour coming back counts as a
      // mismatch, just like a wrong value.
      const QColor actual = scheme.role(it.key().toLatin1().constData());
      if (!actual.isValid() || actual.rgba() != hex(it.value().toString())) {
        wrong << QStringLiteral("%1: %2 != %3")
                     .arg(it.key(), QString::number(actual.rgba(), 16), it.value().toString());
      }
    }
    // Mismatches are collected first, so one failure lists every wrong role rather than only the
    // first. The size check that follows makes sure the reference itself covers all 47 roles.
    QCOMPARE(wrong, QStringList());
    QCOMPARE(expected.size(), 47);
  }

  // The seed's alpha does not take part: a translucent seed gives the opaque seed's scheme.
  void seedAlphaIsIgnored() {
    QCOMPARE(ColorScheme::tonalSpot(0x801677FF, Brightness::Light),
             ColorScheme::tonalSpot(0xFF1677FF, Brightness::Light));
  }

  void hctRoundTripsDisplayableColours_data() {
    QTest::addColumn<QRgb>("argb");
    for (QRgb argb : {0xFF1677FFu, 0xFF00B578u, 0xFF000000u, 0xFFFFFFFFu, 0xFF7F7F7Fu, 0xFFFF0000u})
      QTest::addRow("%08x", argb) << argb;
  }

  void hctRoundTripsDisplayableColours() {
    QFETCH(QRgb, argb);
    const Hct hct = Hct::fromArgb(argb);
    // Rebuilding a colour from the hue, chroma and tone read back must give the exact ARGB,
    // including black, white and mid grey.
    QCOMPARE(Hct::from(hct.hue(), hct.chroma(), hct.tone()).argb(), argb);
  }
};

QTEST_GUILESS_MAIN(TestColorScheme)
#include "tst_color_scheme.moc"
