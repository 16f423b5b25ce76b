/*
 * Checks the parsers for typed input: whole numbers, typed amounts, ISO dates and times, and lists
 * of serial numbers. Each parser is a function from the typed text to a result that is empty when
 * the text is refused, so the cases are tables of text and expected value. The date cases also fix
 * the stored text: local values stay wall time without a zone, while values with a zone are turned
 * into UTC and marked Z.
 */
#include <QtTest>
#include <ctime>
#include <optional>

#include "core/input/iso_date_time.h"
#include "core/input/serial_numbers.h"
#include "core/input/whole_number.h"

using OptionalNumber = std::optional<qint64>;
using OptionalText = std::optional<QString>;
// Lets the optional results be table columns compared by QCOMPARE.
Q_DECLARE_METATYPE(OptionalNumber)
Q_DECLARE_METATYPE(OptionalText)

class TestInputGrammars : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void wholeNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalNumber>("number");
    const OptionalNumber none;
    // Blanks around the number, U+3000 included, are dropped, but a blank inside the number or
    // after the sign makes the text refused.
    QTest::newRow("blanks around") << " 3 " << OptionalNumber(3);
    QTest::newRow("plus") << "+3" << OptionalNumber(3);
    QTest::newRow("minus") << "-2" << OptionalNumber(-2);
    // A leading zero does not mean octal, so 010 is ten. Hex needs 0x or 0X and may carry a sign,
    // so -0x10 is -16.
    QTest::newRow("leading zero is decimal") << "010" << OptionalNumber(10);
    QTest::newRow("hex") << "0x3" << OptionalNumber(3);
    QTest::newRow("hex upper prefix, mixed digits") << "0X1f" << OptionalNumber(31);
    QTest::newRow("signed hex") << "-0x10" << OptionalNumber(-16);
    QTest::newRow("full-width space around")
        << QStringLiteral("\u30007\u3000") << OptionalNumber(7);
    // The whole qint64 range is accepted, its smallest value included; one past either end is
    // refused rather than wrapped.
    QTest::newRow("largest") << "9223372036854775807" << OptionalNumber(9223372036854775807LL);
    QTest::newRow("smallest") << "-9223372036854775808"
                              << OptionalNumber(std::numeric_limits<qint64>::min());
    QTest::newRow("largest hex") << "0x7fffffffffffffff" << OptionalNumber(9223372036854775807LL);
    QTest::newRow("empty") << "" << none;
    QTest::newRow("blank") << "   " << none;
    QTest::newRow("letters") << "abc" << none;
    QTest::newRow("decimal point") << "2.5" << none;
    QTest::newRow("overflow") << "9223372036854775808" << none;
    QTest::newRow("negative overflow") << "-9223372036854775809" << none;
    // Hex is held to the same signed range, so 0x8000000000000000 is refused rather than read as
    // the smallest value.
    QTest::newRow("hex overflow") << "0x8000000000000000" << none;
    QTest::newRow("sign only") << "-" << none;
    QTest::newRow("prefix only") << "0x" << none;
    QTest::newRow("hex digit without prefix") << "1f" << none;
    QTest::newRow("two signs") << "+-3" << none;
    QTest::newRow("blank after sign") << "- 3" << none;
    QTest::newRow("blank inside") << "1 000" << none;
    // A full-width digit is refused.
    QTest::newRow("full-width digits") << QStringLiteral("\uff13") << none;
  }
  void wholeNumber() {
    QFETCH(QString, text);
    QFETCH(OptionalNumber, number);
    QCOMPARE(input::wholeNumber(text), number);
  }

  // A typed amount is a whole number of at most nine digits either way; a longer one (a product's
  // barcode keyed into a number, past 64 bits or not) is too large, never "no number".
  void typedAmount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalNumber>("value");
    QTest::addColumn<bool>("tooLarge");
    const OptionalNumber none;
    // The bound is 999999999 either way; 0x3B9AC9FF is that same number in hex, so hex is checked
    // against the same bound.
    QTest::newRow("largest") << " 999999999 " << OptionalNumber(999999999) << false;
    QTest::newRow("smallest") << "-999999999" << OptionalNumber(-999999999) << false;
    QTest::newRow("largest in hex") << "0x3B9AC9FF" << OptionalNumber(999999999) << false;
    // One past the bound, a 13-digit barcode and numbers past 64 bits all set tooLarge with no
    // value, so the caller can say the amount is too large.
    QTest::newRow("one past") << "1000000000" << none << true;
    QTest::newRow("one past, negative") << "-1000000000" << none << true;
    QTest::newRow("barcode") << "6901234567892" << none << true;
    QTest::newRow("barcode with plus") << "+6901234567892" << none << true;
    QTest::newRow("past 64 bits") << "99999999999999999999" << none << true;
    QTest::newRow("hex past 64 bits") << "0x1ffffffffffffffff" << none << true;
    // Text that is no number (letters, a sign alone, or nothing) gives neither a value nor
    // tooLarge, even when it is as long as the barcode with a letter.
    QTest::newRow("letters") << "SKU-3001" << none << false;
    QTest::newRow("long with a letter") << "69012345678921a" << none << false;
    QTest::newRow("empty") << "" << none << false;
    QTest::newRow("sign only") << "+" << none << false;
  }
  void typedAmount() {
    QFETCH(QString, text);
    const input::TypedAmount typed = input::typedAmount(text);
    QTEST(typed.value, "value");
    QTEST(typed.tooLarge, "tooLarge");
  }

  void isoDateTime_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<OptionalText>("text");
    const OptionalText none;
    const auto is = [](const char* text) { return OptionalText(QString::fromLatin1(text)); };
    // A plain date or a time without zone is local wall time: the text carries no zone, whatever
    // zone the machine is in.
    QTest::newRow("date") << "2025-03-31" << is("2025-03-31T00:00:00.000");
    // Basic forms without hyphens or colons are accepted for both the date and the time.
    QTest::newRow("date without hyphens") << "20250331" << is("2025-03-31T00:00:00.000");
    QTest::newRow("blanks around") << " 2025-03-31 " << is("2025-03-31T00:00:00.000");
    QTest::newRow("T and time") << "2025-03-31T14:05" << is("2025-03-31T14:05:00.000");
    QTest::newRow("space and time") << "2025-03-31 14:05:09" << is("2025-03-31T14:05:09.000");
    QTest::newRow("hours only") << "2025-03-31T14" << is("2025-03-31T14:00:00.000");
    QTest::newRow("basic time") << "20250331T140509" << is("2025-03-31T14:05:09.000");
    // A comma may mark the fraction; the stored text pads the fraction to three digits and keeps
    // up to six.
    QTest::newRow("comma fraction") << "2025-03-31T14:05:09,5" << is("2025-03-31T14:05:09.500");
    QTest::newRow("microseconds") << "2025-03-31T14:05:09.123456"
                                  << is("2025-03-31T14:05:09.123456");
    // Digits past microseconds are cut, not rounded, so .1234569 keeps .123456.
    QTest::newRow("beyond microseconds dropped")
        << "2025-03-31T14:05:09.1234569" << is("2025-03-31T14:05:09.123456");
    QTest::newRow("Z") << "2025-03-31T14:05:00Z" << is("2025-03-31T14:05:00.000Z");
    // A lower-case z is taken as UTC, even after a space, while a lower-case t as the separator is
    // refused.
    QTest::newRow("lower z after space") << "2025-03-31T14:05 z" << is("2025-03-31T14:05:00.000Z");
    // An offset is moved to UTC: 06:00 at +08:00 becomes 22:00 the day before, and 20:30 at -05
    // becomes 01:30 on the next day, in the next year.
    QTest::newRow("+08:00 to UTC, day before")
        << "2025-03-31T06:00:00+08:00" << is("2025-03-30T22:00:00.000Z");
    QTest::newRow("+0800") << "2025-03-31T06:00+0800" << is("2025-03-30T22:00:00.000Z");
    QTest::newRow("-05 into next year") << "2025-12-31T20:30-05" << is("2026-01-01T01:30:00.000Z");
    QTest::newRow("leap day") << "2024-02-29" << is("2024-02-29T00:00:00.000");
    // Century years are leap years only when divisible by 400.
    QTest::newRow("leap day, 400th year") << "2000-02-29" << is("2000-02-29T00:00:00.000");
    // 1900 and 2100 are divisible by 100 but not by 400, so they have no 29 February.
    QTest::newRow("29 February 1900") << "1900-02-29" << none;
    QTest::newRow("29 February 2100") << "2100-02-29" << none;
    // A signed year takes exactly six digits; seven are refused. Year -1 is allowed and written as
    // six digits with its sign.
    QTest::newRow("seven-digit year") << "+0123456-01-02" << none;
    QTest::newRow("signed six digits") << "+012345-01-02" << is("+012345-01-02T00:00:00.000");
    QTest::newRow("year before zero") << "-000001-01-02" << is("-000001-01-02T00:00:00.000");
    // Text already in the stored form reads back unchanged, so stored values can be parsed again.
    QTest::newRow("stored text again")
        << "2025-03-31T00:00:00.000" << is("2025-03-31T00:00:00.000");
    QTest::newRow("stored UTC text again")
        << "2025-03-30T22:00:00.000123Z" << is("2025-03-30T22:00:00.000123Z");
    QTest::newRow("slashes") << "2025/03/31" << none;
    QTest::newRow("day first") << "31-03-2025" << none;
    QTest::newRow("month 13") << "2025-13-01" << none;
    QTest::newRow("30 February") << "2025-02-30" << none;
    QTest::newRow("29 February, common year") << "2025-02-29" << none;
    QTest::newRow("day 0") << "2025-03-00" << none;
    QTest::newRow("hour 24") << "2025-03-31T24:00" << none;
    QTest::newRow("minute 60") << "2025-03-31T10:60" << none;
    // A zone needs a time to go with it.
    QTest::newRow("zone without time") << "2025-03-31Z" << none;
    QTest::newRow("lower t") << "2025-03-31t10:00" << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("words") << "tomorrow" << none;
  }
  void isoDateTime() {
    QFETCH(QString, typed);
    QFETCH(OptionalText, text);
    QCOMPARE(input::isoDateTimeText(typed), text);
  }

  void isoDateTimeIgnoresMachineZone() {
    // Local values are kept as wall time: a date whose midnight the zone skips stays midnight.
    const QByteArray before = qgetenv("TZ");
    // A zone whose clocks skipped the midnight of the tested date, so a value passed through the
    // machine's local time could not stay at midnight.
    qputenv("TZ", "America/Sao_Paulo");
    // tzset makes the C library reread TZ; without it, the change would not reach the parser in
    // this process.
    tzset();
    const OptionalText text = input::isoDateTimeText(QStringLiteral("2018-11-04"));
    // The old TZ is restored before the compare, so a failure still leaves the zone as it was; a
    // null value means TZ had been unset.
    if (before.isNull())
      qunsetenv("TZ");
    else
      qputenv("TZ", before);
    tzset();
    QCOMPARE(text, OptionalText(QStringLiteral("2018-11-04T00:00:00.000")));
  }

  void splitSerialNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("serials");
    QTest::newRow("comma") << "SN1,SN2" << QStringList{"SN1", "SN2"};
    // Comma, semicolon, their full-width forms and blanks such as U+3000, tab and newline all
    // split serials.
    QTest::newRow("comma, full-width semicolon, spaces")
        << QStringLiteral("SN1, SN2\uff1b  SN3") << QStringList{"SN1", "SN2", "SN3"};
    QTest::newRow("U+3000, full-width comma, tab, newline, semicolon")
        << QStringLiteral("SN1\u3000SN2\uff0cSN3\tSN4\nSN5;SN6")
        << QStringList{"SN1", "SN2", "SN3", "SN4", "SN5", "SN6"};
    QTest::newRow("separators around") << QStringLiteral(" ,SN1;\u3000") << QStringList{"SN1"};
    // Empty pieces between separators are dropped, but a repeated serial is kept each time it
    // appears.
    QTest::newRow("repeated kept") << "SN1,,SN1" << QStringList{"SN1", "SN1"};
    QTest::newRow("other punctuation is part of the serial") << "A-1/B.2" << QStringList{"A-1/B.2"};
    QTest::newRow("separators only") << QStringLiteral(" ,;\uff0c\uff1b\u3000\n ") << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
  }
  void splitSerialNumbers() {
    QFETCH(QString, text);
    QFETCH(QStringList, serials);
    QCOMPARE(input::splitSerialNumbers(text), serials);
  }
};

QTEST_GUILESS_MAIN(TestInputGrammars)
#include "tst_input_grammars.moc"
