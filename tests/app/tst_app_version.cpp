#include <QtTest>

#include "core/config/app_version.h"

class TestAppVersion : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The profile page's foot shows it; the program's version resource carries the same text.
  void isTheProductVersionWithItsBuildNumber() {
    QCOMPARE(app_version::versionText(), QString("1.0.0+1"));
  }
};

QTEST_APPLESS_MAIN(TestAppVersion)
#include "tst_app_version.moc"
