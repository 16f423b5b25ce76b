// Checks the shipped catalog as a whole: every key once, both languages filled in, the same
// arguments in both, no stray blanks, and no placeholder in a fixed text.
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "core/l10n/catalog_data.h"
#include "core/l10n/message_lookup.h"
#include "l10n/s.h"

class TstCatalogCheck : public QObject {
  Q_OBJECT

 private:
  static QStringList placeholders(const QString& text) {
    static const QRegularExpression re(QStringLiteral("\\{(\\w+)\\}"));
    QStringList names;
    for (auto it = re.globalMatch(text); it.hasNext();) names << it.next().captured(1);
    names.sort();
    return names;
  }

 private Q_SLOTS:
  void keysAreUniqueAndComplete() {
    const auto rows = catalogRows();
    QCOMPARE(rows.size(), std::size_t(527));
    QSet<QString> keys;
    int withArgs = 0, read = 0;
    for (const CatalogRow& row : rows) {
      const QString key = QString::fromUtf16(row.key);
      QVERIFY2(!keys.contains(key), qPrintable(key + " twice"));
      keys.insert(key);
      if (row.zhFn) ++withArgs;
      if (row.kind != CatalogKind::Unread) ++read;
    }
    QCOMPARE(withArgs, 19);
    QCOMPARE(read, 486);
  }

  void textsAreClean() {
    for (const CatalogRow& row : catalogRows()) {
      const QString key = QString::fromUtf16(row.key);
      const QStringList params = QString::fromUtf16(row.params).split(u',', Qt::SkipEmptyParts);
      QStringList names;
      for (const QString& p : params) names << p.section(u':', 0, 0);
      names.sort();
      for (const char16_t* raw : {row.zh, row.en}) {
        const QString text = QString::fromUtf16(raw);
        const QByteArray where = (key + QStringLiteral(": ") + text).toUtf8();
        QVERIFY2(!text.isEmpty(), where.constData());
        QVERIFY2(text == text.trimmed(), where.constData());
        QVERIFY2(!text.contains(u'\n') && !text.contains(u'\r') && !text.contains(u'\t'),
                 where.constData());
        QVERIFY2(!text.contains(QStringLiteral("  ")), where.constData());
        // A fixed text holds no placeholder; a text with arguments places every argument once.
        QCOMPARE(placeholders(text), names);
      }
      QCOMPARE(bool(row.zhFn), !names.isEmpty());
      QCOMPARE(bool(row.enFn), !names.isEmpty());
    }
  }

  // Both catalogs hold every key, in the same order, with a function exactly where the key takes
  // arguments.
  void catalogsMatchTheRows() {
    const MessageLookup& zh = MessageLookup::zhCN();
    const MessageLookup& en = MessageLookup::enUS();
    QCOMPARE(zh.keys().size(), 527);
    QCOMPARE(en.keys(), zh.keys());
    for (const QString& key : zh.keys()) {
      QCOMPARE(bool(zh.find(key)->fn), bool(en.find(key)->fn));
    }
    QCOMPARE(zh.find(QStringLiteral("noSuchKey")), nullptr);
  }

  // What QML can read: a property of S for each plain key, a call on S.fmt for each key with
  // arguments, and nothing for the keys that no screen reads.
  void qmlSurfaceFollowsTheKinds() {
    const QMetaObject& s = S::staticMetaObject;
    const QMetaObject& fmt = SFormat::staticMetaObject;
    for (const CatalogRow& row : catalogRows()) {
      const QByteArray key = QString::fromUtf16(row.key).toLatin1();
      const bool hasProperty = s.indexOfProperty(key) >= 0;
      bool hasCall = false;
      for (int i = fmt.methodOffset(); i < fmt.methodCount(); ++i)
        hasCall = hasCall || fmt.method(i).name() == key;
      QVERIFY2(hasProperty == (row.kind == CatalogKind::Plain), key.constData());
      QVERIFY2(hasCall == (row.kind == CatalogKind::Args), key.constData());
      if (hasProperty) QVERIFY2(s.property(s.indexOfProperty(key)).hasNotifySignal(), key.constData());
    }
    QVERIFY(s.property(s.indexOfProperty("fmt")).hasNotifySignal());
  }
};

QTEST_GUILESS_MAIN(TstCatalogCheck)
#include "tst_catalog_check.moc"
