/*
 * Checks how the app's configuration is loaded from a .env file in a given folder, and the checks
 * run on its values. Each case either writes a file into a temporary folder and calls
 * Environments::initFrom, or sets the values directly through setValuesForTesting. The values live
 * in Environments itself, so every case replaces them before it reads. Failures arrive as
 * ConfigError, whose message must name what is wrong, and some keys are checked only when they are
 * read rather than at load.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "core/config/environments.h"
#include "core/config/sentry_dsn.h"

namespace {
// A file holding every key the loader needs, with the AES key left as %1 for each row to fill in.
const QString kComplete =
    "API_BASE_URL=http://127.0.0.1:1\nSSE_URL=http://127.0.0.1:1/sse\nAES_KEY=%1\n"
    "SENTRY_DSN=\nCONNECTION_TIMEOUT=10\nRECEIVE_TIMEOUT=30\n";

// Returns the folder rather than the file, since initFrom takes the folder that holds .env; an
// empty result means the file could not be opened.
QString writeEnv(QTemporaryDir& dir, const QByteArray& text) {
  QFile f(dir.filePath(".env"));
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(text);
  return dir.path();
}

// Runs `init` over the text and gives the error message, or an empty text when it loaded.
QString loadError(const QByteArray& text) {
  // The folder and the .env in it are removed when this returns, which is after initFrom has read
  // the file.
  QTemporaryDir dir;
  const QString path = writeEnv(dir, text);
  try {
    Environments::initFrom(path);
    return {};
  } catch (const ConfigError& e) {
    return e.message();
  }
}
}  // namespace

class TestEnvironments : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void aesKeyLength_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("error");
    // The expected message carries the rejected length (15 here, 17 below), so a wrong key reports
    // how far off it is.
    QTest::newRow("15") << "123456789012345"
                        << "AES_KEY 未正确配置(当前长度 15,须为 16 字节,且与后端 "
                           "crypto.DefaultAESKey 一致);请检查 .env 中 AES_KEY 是否已填写。";
    QTest::newRow("17") << "12345678901234567"
                        << "AES_KEY 未正确配置(当前长度 17,须为 16 字节,且与后端 "
                           "crypto.DefaultAESKey 一致);请检查 .env 中 AES_KEY 是否已填写。";
    QTest::newRow("16") << "1234567890123456"
                        << "";
    // Sixteen characters that take 48 bytes in UTF-8 still load, so the length being checked is
    // not the file's byte count.
    QTest::newRow("16 non-ASCII") << "密钥密钥密钥密钥密钥密钥密钥密钥"
                                  << "";
  }
  void aesKeyLength() {
    QFETCH(QString, key);
    QFETCH(QString, error);
    QCOMPARE(loadError(kComplete.arg(key).toUtf8()), error);
  }

  void loaderSyntax() {
    QTemporaryDir dir;
    // One file covers the loader's syntax: CRLF line ends, a comment line, a blank line, blanks
    // around key, = and value, a quoted value whose ? and = stay part of it, and empty values.
    writeEnv(dir,
             "# comment\r\n\r\nAPI_BASE_URL = http://h:1/api \r\nSSE_URL=\"http://h/sse?a=b\"\r\n"
             "AES_KEY=1234567890123456\r\nSENTRY_DSN=\r\nCONNECTION_TIMEOUT=\r\n"
             "RECEIVE_TIMEOUT=30\r\n");
    Environments::initFrom(dir.path());
    QCOMPARE(Environments::apiBaseUrl(), QString("http://h:1/api"));
    QCOMPARE(Environments::sseUrl(), QString("http://h/sse?a=b"));
    QCOMPARE(Environments::sentryDSN(), QString());
    // An empty time-out reads as zero seconds, not as an error.
    QCOMPARE(Environments::connectionTimeout().count(), 0);
    QCOMPARE(Environments::receiveTimeout().count(), 30);
  }

  void badConfiguration_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("empty file") << QByteArray("# nothing\n") << ".env";
    QTest::newRow("no AES_KEY") << QByteArray("API_BASE_URL=x\n") << "AES_KEY";
    // A line without = is reported with its line number, here 1.
    QTest::newRow("malformed line") << QByteArray("API_BASE_URL\n") << ".env line 1";
  }
  void badConfiguration() {
    QFETCH(QByteArray, text);
    QFETCH(QString, mentions);
    const QString error = loadError(text);
    QVERIFY2(error.contains(mentions), qPrintable(error));
  }

  void missingFileAndLateKeys() {
    QTemporaryDir empty;
    try {
      Environments::initFrom(empty.path());
      QFAIL("a missing .env must fail");
    } catch (const ConfigError& e) {
      QVERIFY(e.message().contains(".env"));
    }
    // Keys are required where they are first read.
    Environments::setValuesForTesting(
        {{"AES_KEY", "1234567890123456"}, {"CONNECTION_TIMEOUT", "ten"}});
    try {
      Environments::apiBaseUrl();
      QFAIL("missing key must fail");
    } catch (const ConfigError& e) {
      QVERIFY(e.message().contains("API_BASE_URL"));
    }
    // A time-out that is not a number fails only here, when it is read, and the message names its
    // key.
    try {
      Environments::connectionTimeout();
      QFAIL("non-numeric time-out must fail");
    } catch (const ConfigError& e) {
      QVERIFY(e.message().contains("CONNECTION_TIMEOUT"));
    }
  }

  // Time-outs up to a day are taken; anything longer is a configuration error, never a timer
  // that overflows.
  void timeoutRange_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");  // -1: refused
    QTest::newRow("none") << "" << qint64(0);
    // 86400 seconds, one day, is the largest value accepted; one second more is refused.
    QTest::newRow("a day") << "86400" << qint64(86400);
    QTest::newRow("a day and a second") << "86401" << qint64(-1);
    QTest::newRow("largest 64-bit") << "9223372036854775807" << qint64(-1);
    // Text beyond the qint64 range is also refused with a ConfigError rather than wrapping around.
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << qint64(-1);
  }
  void timeoutRange() {
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    // Both time-outs get the same text, and each reader is then checked in turn.
    Environments::setValuesForTesting({{"CONNECTION_TIMEOUT", text}, {"RECEIVE_TIMEOUT", text}});
    for (auto read : {&Environments::connectionTimeout, &Environments::receiveTimeout}) {
      if (seconds >= 0) {
        QCOMPARE(read().count(), seconds);
        continue;
      }
      try {
        read();
        QFAIL("an over-long time-out must be refused");
      } catch (const ConfigError& e) {
        // The message must name the time-out and quote the rejected text.
        QVERIFY2(e.message().contains("TIMEOUT") && e.message().contains(text),
                 qPrintable(e.message()));
      }
    }
  }

  void shippedConfigurationLoads() {
    // Reads the .env shipped in the source tree's assets folder, so a shipped file with a missing
    // key or a key of the wrong length fails here.
    Environments::initFrom(QStringLiteral(TARVOLT_SOURCE_DIR "/assets"));
    QVERIFY(!Environments::apiBaseUrl().isEmpty());
    QCOMPARE(Environments::aesKey().size(), 16);
  }

  void sentryDsnUsable_data() {
    QTest::addColumn<QString>("dsn");
    QTest::addColumn<bool>("usable");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "   " << false;
    QTest::newRow("no @") << "https://example.test/42" << false;
    QTest::newRow("no path") << "https://key@example.test" << false;
    QTest::newRow("only slash") << "https://key@example.test/" << false;
    QTest::newRow("only slashes") << "https://key@example.test//" << false;
    QTest::newRow("does not parse") << "https://key@exa mple.test/42" << false;
    QTest::newRow("usable") << "https://key@example.test/42" << true;
    QTest::newRow("usable with port") << "http://key@127.0.0.1:9000/7" << true;
  }
  void sentryDsnUsable() {
    QFETCH(QString, dsn);
    QFETCH(bool, usable);
    // The value is trimmed before the check, which is why the blank row fails like the empty one;
    // the rows also show that a key before @ and a path with more than slashes are both needed.
    QCOMPARE(sentry::_sentryDsnUsable(dsn.trimmed()), usable);
  }
};

QTEST_GUILESS_MAIN(TestEnvironments)
#include "tst_environments.moc"
