// The API generator refuses a schema that would generate wrong or uncompilable code, so that a
// slip in the schema fails the build instead of a call at run time.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
  int exitCode;
  QString errors;
  QString output;
};

// Writes the schema to family.api in a new temporary directory, runs the generator with its output
// under out in that directory and any extra arguments before the schema path, and collects the
// result. The directory is removed on return, after the process has finished.
Run generate(const QByteArray& schema, const QStringList& extra = {}) {
  QTemporaryDir dir;
  QFile file(dir.filePath("family.api"));
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the schema");
  file.write(schema);
  file.close();
  QProcess process;
  process.start("python3", QStringList{QStringLiteral(TARVOLT_SOURCE_DIR "/tools/gen_api.py"),
                                       "--out", dir.filePath("out")} +
                               extra + QStringList{file.fileName()});
  // A generator that hangs for 30 seconds or cannot start ends the whole test binary instead of
  // giving a result to compare.
  if (!process.waitForFinished(30000)) qFatal("the generator did not finish");
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
          QString::fromUtf8(process.readAllStandardOutput())};
}

}  // namespace

class TestApiGenerator : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void refusesBadSchemas_data() {
    QTest::addColumn<QByteArray>("schema");
    QTest::addColumn<QString>("error");
    // A valid request message with id and name fields, shared by the client rows so that only the
    // fault under test is wrong.
    const QByteArray request = "message R\n  id int64\n  name string\n";
    QTest::newRow("unresolved field type")
        << QByteArray("message A\n  x Missing\n") << "family.api:2: unresolved type 'Missing'";
    QTest::newRow("unresolved list element")
        << QByteArray("message A\n  x list<Missing>\n") << "unresolved type 'Missing'";
    QTest::newRow("duplicate message")
        << QByteArray("message A\nmessage A\n") << "duplicate name 'A'";
    QTest::newRow("duplicate field")
        << QByteArray("message A\n  x string\n  x int64\n") << "duplicate field 'x'";
    // The two names differ only by '$' and '_', which the generated C++ type names do not keep
    // apart.
    QTest::newRow("names that meet in C++")
        << QByteArray("enum A$B\n  x X\nenum A_B\n  y Y\n") << "'A_B' clashes with 'A$B'";
    QTest::newRow("keyword field")
        << QByteArray("message A\n  delete bool\n") << "field 'delete' is a C++ keyword";
    QTest::newRow("keyword method")
        << request + "client XClient\n  register POST /app/v1/x R -> raw\n"
        << "method 'register' is a C++ keyword";
    QTest::newRow("keyword enum member")
        << QByteArray("enum E\n  default DEFAULT\n") << "enum member 'default' is a C++ keyword";
    QTest::newRow("path parameter not in request")
        << request + "client XClient\n  get GET /app/v1/x/{xid} R -> R\n"
        << "path parameter 'xid' is not a field of 'R'";
    // id is a field of R, so only size is reported.
    QTest::newRow("query parameter not in request")
        << request + "client XClient\n  get GET /app/v1/x R -> R query=id,size\n"
        << "query parameter 'size' is not a field of 'R'";
    QTest::newRow("unknown reply") << request + "client XClient\n  get GET /app/v1/x R -> Q\n"
                                   << "unresolved reply type 'Q'";
    QTest::newRow("unknown verb") << request + "client XClient\n  get PATCH /app/v1/x R -> R\n"
                                  << "verb must be one of";
    QTest::newRow("duplicate wire string")
        << QByteArray("enum E\n  a A\n  b A\n") << "duplicate wire string 'A'";
    QTest::newRow("message holds itself")
        << QByteArray("message A\n  a A\n") << "'A' contains itself";
  }

  void refusesBadSchemas() {
    QFETCH(QByteArray, schema);
    QFETCH(QString, error);
    const Run run = generate(schema);
    // Needs exit status 1 and the expected text anywhere in standard error. On a mismatch the full
    // error output is shown.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(error), qPrintable(run.errors));
  }

  void acceptsAGoodSchema() {
    // member= gives a field and a method C++ names apart from their wire names, one of them the
    // keyword register. The path parameter {id} is a field of R, followed by a :go suffix.
    const Run run = generate(
        "enum E\n  a A\nmessage R\n  id int64\n  e E\n  extension string member=extension_\n"
        "client XClient\n  register POST /app/v1/x/{id}:go R -> raw member=register_\n",
        {"--summary"});
    QCOMPARE(run.exitCode, 0);
    // R's three fields are id, e and extension.
    QCOMPARE(run.output.trimmed(), "1 clients, 1 calls, 1 messages, 1 enumerations, 3 fields");
  }
};

QTEST_GUILESS_MAIN(TestApiGenerator)
#include "tst_api_generator.moc"
