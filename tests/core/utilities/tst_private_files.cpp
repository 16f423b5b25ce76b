#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "core/bootstrap/instance_lock.h"
#include "core/outbox/outbox_store.h"
#include "core/preference/preference_store.h"
#include "core/preference/settings_preference_store.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;

// What the program keeps in the user's data folder (the lock, the offline queue with its journal,
// the preferences) is the user's alone under Debian's default umask (022): the folder 0700, no
// file in it open to group or others, be it made now or left open by a version that let the
// umask decide. A folder or file that is not the user's own is refused, never written into.
class TestPrivateFiles : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
#ifndef Q_OS_UNIX
    QSKIP("file modes are those of Unix");
#else
    previousMask_ = ::umask(022);
#endif
  }
  void cleanupTestCase() {
#ifdef Q_OS_UNIX
    ::umask(previousMask_);
#endif
  }
  void init() {
    dir_.emplace();
    QVERIFY(dir_->isValid());
    folder_ = dir_->filePath(QStringLiteral("share/tarvolt"));
  }

  void dataFolderIsTheUsersAlone_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("leftOpen");
    for (const char* writer : {"lock", "queue", "preferences"}) {
      QTest::addRow("%s, new", writer) << QString::fromLatin1(writer) << false;
      QTest::addRow("%s, left open by an older version", writer)
          << QString::fromLatin1(writer) << true;
    }
  }
  void dataFolderIsTheUsersAlone() {
    QFETCH(QString, writer);
    QFETCH(bool, leftOpen);
    std::shared_ptr<void> held = writeWith(writer);
    if (leftOpen) {
      held.reset();
      QVERIFY(QFile::setPermissions(folder_, QFile::Permissions(0x7755)));
      for (const QString& name : QDir(folder_).entryList(QDir::Files | QDir::Hidden))
        QVERIFY(QFile::setPermissions(QDir(folder_).filePath(name), QFile::Permissions(0x6644)));
      held = writeWith(writer);
    }
    QCOMPARE(modeOf(folder_), 0700);
    const QStringList files = QDir(folder_).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(!files.isEmpty(), "nothing was written");
    if (writer == QLatin1String("queue"))
      QVERIFY2(files.contains(QStringLiteral("outbox.sqlite-journal")),
               qPrintable(files.join(' ')));
    for (const QString& name : files) {
      const int mode = modeOf(QDir(folder_).filePath(name));
      QVERIFY2((mode & 077) == 0, qPrintable(QStringLiteral("%1 is %2").arg(name).arg(mode, 0, 8)));
    }
  }

  void refusesWhatIsNotTheUsersOwn_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("what");
    for (const char* writer : {"lock", "queue", "preferences"})
      for (const char* what : {"a link to another folder", "another user's folder"})
        QTest::addRow("%s, %s", writer, what)
            << QString::fromLatin1(writer) << QString::fromLatin1(what);
    QTest::addRow("preferences, another user's file")
        << QStringLiteral("preferences") << QStringLiteral("another user's file");
  }
  void refusesWhatIsNotTheUsersOwn() {
    QFETCH(QString, writer);
    QFETCH(QString, what);
    const QString elsewhere = dir_->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir().mkpath(QFileInfo(folder_).absolutePath()));
    if (what == QLatin1String("a link to another folder")) {
      QVERIFY(QFile::link(elsewhere, folder_));
    } else {
#ifdef Q_OS_UNIX
      // Only root can give a file to another user: a root that is not kept out of another
      // user's folder by the system must keep out by itself.
      if (::geteuid() != 0) QSKIP("only root can make a file of another user's");
      QVERIFY(QDir().mkpath(folder_));
      QString given = folder_;
      if (what == QLatin1String("another user's file")) {
        given = QDir(folder_).filePath(QStringLiteral("preferences.ini"));
        QFile made(given);
        QVERIFY(made.open(QIODevice::WriteOnly));
      }
      QCOMPARE(::chown(QFile::encodeName(given).constData(), 65534, 65534), 0);
#endif
    }
    const QStringList before = QDir(folder_).entryList(QDir::Files | QDir::Hidden);
    bool refused = false;
    try {
      writeWith(writer);
    } catch (const std::exception&) {
      refused = true;
    }
    QVERIFY2(refused, "written into");
    QCOMPARE(QDir(folder_).entryList(QDir::Files | QDir::Hidden), before);
  }

 private:
  // Writes into the folder as the program does; what is returned holds the files open.
  std::shared_ptr<void> writeWith(const QString& writer) {
    if (writer == QLatin1String("lock")) return InstanceLock::acquire(folder_);
    if (writer == QLatin1String("queue")) {
      auto store = std::make_shared<OutboxStore>(
          QDir(folder_).filePath(QStringLiteral("outbox.sqlite")), 50ms);
      store->open(QDateTime::currentDateTime());
      OutboxOp op;
      op.id = QStringLiteral("lfls");
      op.kind = QStringLiteral("outbound.pick");
      op.payload = QStringLiteral("{\"remark\":\"the user's own\"}");
      op.createdAt = QDateTime::currentDateTime();
      op.userId = 7;
      store->append(op);
      return store;
    }
    SettingsPreferenceStore(QDir(folder_).filePath(QStringLiteral("preferences.ini")))
        .setString(QStringLiteral("LAST_LOGIN_ACCOUNT"), QStringLiteral("picker"));
    return {};
  }

  static int modeOf(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
#else
    Q_UNUSED(path);
    return -1;
#endif
  }

  std::optional<QTemporaryDir> dir_;
  QString folder_;
#ifdef Q_OS_UNIX
  mode_t previousMask_ = 022;
#endif
};

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "tst_private_files.moc"
