#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

#include "core/preference/settings_preference_store.h"

class TestSettingsPreferenceStore : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    dir_.emplace();
    QVERIFY(dir_->isValid());
    path_ = dir_->filePath(QStringLiteral("preferences.ini"));
  }

  // Texts come back unchanged from a fresh instance on the same file, whatever the INI format
  // would otherwise make of them (lists at commas, variants at '@', trimmed spaces).
  void textSurvivesReopening_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("d4k2n8");
    QTest::newRow("empty") << QString();
    QTest::newRow("json with commas and quotes") << QStringLiteral(
        "[{\"id\":\"a\",\"kind\":\"outbound.pick\",\"payload\":\"{\\\"x\\\":1}\"}]");
    QTest::newRow("non-ASCII") << QStringLiteral("仓库管理员 ü €");
    QTest::newRow("leading at sign") << QStringLiteral("@Variant(abc)");
    QTest::newRow("outer spaces and newline") << QStringLiteral("  two\nlines  ");
    QTest::newRow("semicolon and equals") << QStringLiteral("a=b; c#d");
    QTest::newRow("looks like a bool") << QStringLiteral("true");
  }
  void textSurvivesReopening() {
    QFETCH(QString, value);
    SettingsPreferenceStore(path_).setString(QStringLiteral("USER_PREFERENCE"), value);
    SettingsPreferenceStore reopened(path_);
    QCOMPARE(reopened.getString(QStringLiteral("USER_PREFERENCE")), std::optional(value));
  }

  void integerSurvivesReopeningExactly_data() {
    QTest::addColumn<qint64>("value");
    QTest::newRow("seed colour above 2^31") << qint64(4278236536);
    QTest::newRow("above 2^53") << qint64(9007199254740993);
    QTest::newRow("max") << std::numeric_limits<qint64>::max();
    QTest::newRow("min") << std::numeric_limits<qint64>::min();
    QTest::newRow("zero") << qint64(0);
  }
  void integerSurvivesReopeningExactly() {
    QFETCH(qint64, value);
    SettingsPreferenceStore(path_).setInt(QStringLiteral("SEED_COLOR"), value);
    SettingsPreferenceStore reopened(path_);
    QCOMPARE(reopened.getInt(QStringLiteral("SEED_COLOR")), std::optional(value));
  }

  void absentAndRemovedKeys() {
    SettingsPreferenceStore store(path_);
    QCOMPARE(store.getString(QStringLiteral("DEVICE_ID")), std::nullopt);
    QVERIFY(!store.containsKey(QStringLiteral("DEVICE_ID")));
    store.remove(QStringLiteral("DEVICE_ID"));  // absent: no error

    store.setString(QStringLiteral("ACCESS_TOKEN"), QString());
    QVERIFY(store.containsKey(QStringLiteral("ACCESS_TOKEN")));  // empty is still present
    store.remove(QStringLiteral("ACCESS_TOKEN"));
    QVERIFY(!SettingsPreferenceStore(path_).containsKey(QStringLiteral("ACCESS_TOKEN")));
  }

  void integerReadOfTextIsAbsent() {
    SettingsPreferenceStore store(path_);
    store.setString(QStringLiteral("SEED_COLOR"), QStringLiteral("blue"));
    QCOMPARE(store.getInt(QStringLiteral("SEED_COLOR")), std::nullopt);
  }

  void handEditedUnquotedListReadsAsText() {
    QFile f(path_);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[General]\nLAST_LOGIN_ACCOUNT=a,b\n");
    f.close();
    QCOMPARE(SettingsPreferenceStore(path_).getString(QStringLiteral("LAST_LOGIN_ACCOUNT")),
             std::optional(QStringLiteral("a,b")));
  }

  // A refused write throws and leaves the key as it was, also for the writes that follow; once
  // the disk takes writes again, they succeed.
  void writeThatCannotReachTheDiskThrows() {
    const QString folder = dir_->filePath(QStringLiteral("not-a-folder"));
    const QString file = folder + QStringLiteral("/preferences.ini");
    QVERIFY(QDir().mkpath(folder));
    SettingsPreferenceStore store(file);
    store.setString(QStringLiteral("DEVICE_ID"), QStringLiteral("kept"));

    // A folder that is a file: no user, not even root, can create the settings file under it.
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY_THROWS_EXCEPTION(PreferenceStoreError, store.setString(QStringLiteral("DEVICE_ID"),
                                                                   QStringLiteral("refused")));
    QVERIFY_THROWS_EXCEPTION(PreferenceStoreError, store.remove(QStringLiteral("DEVICE_ID")));
    QVERIFY_THROWS_EXCEPTION(PreferenceStoreError, store.setString(QStringLiteral("OUTBOX_OPS_V1"),
                                                                   QStringLiteral("[refused]")));
    QCOMPARE(store.getString(QStringLiteral("DEVICE_ID")), std::optional(QStringLiteral("kept")));
    QVERIFY(!store.containsKey(QStringLiteral("OUTBOX_OPS_V1")));

    QVERIFY(blocker.remove());
    QVERIFY(QDir().mkpath(folder));
    store.setInt(QStringLiteral("SEED_COLOR"), 7);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray onDisk = written.readAll();
    QVERIFY2(onDisk.contains("SEED_COLOR=7") && onDisk.contains("DEVICE_ID=kept"),
             onDisk.constData());
    QVERIFY2(!onDisk.contains("refused"), onDisk.constData());
  }

 private:
  std::optional<QTemporaryDir> dir_;
  QString path_;
};

QTEST_GUILESS_MAIN(TestSettingsPreferenceStore)
#include "tst_settings_preference_store.moc"
