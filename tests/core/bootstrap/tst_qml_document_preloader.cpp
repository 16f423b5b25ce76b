#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

#include "core/bootstrap/qml_document_preloader.h"
#include "support/session/await_task.h"

// Documents compiled ahead on the engine's loader thread: waiting for them ends whatever becomes
// of each, and a later load of the same address takes the compiled one instead of the file.
class TestQmlDocumentPreloader : public QObject {
  Q_OBJECT

  QTemporaryDir dir;

  QUrl write(const QString& name, const QByteArray& text) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(text);
    return QUrl::fromLocalFile(file.fileName());
  }

 private Q_SLOTS:
  void readyEndsForEveryDocument_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("compiles");
    QTest::newRow("sound") << QByteArray("import QtQuick\nItem { Rectangle { width: 10 } }\n")
                           << true;
    QTest::newRow("broken") << QByteArray("import QtQuick\nItem { width: }\n") << false;
    QTest::newRow("unknown type") << QByteArray("import QtQuick\nNoSuchType {}\n") << false;
  }
  void readyEndsForEveryDocument() {
    QFETCH(QByteArray, text);
    QFETCH(bool, compiles);
    QQmlEngine engine;
    const QUrl url = write(QStringLiteral("%1.qml").arg(QTest::currentDataTag()).remove(' '), text);
    QmlDocumentPreloader preload(engine);
    preload.add(url);
    preload.add(url);  // asked for twice, compiled once
    preload.add(QUrl());
    // Compiled on the loader thread: a sound document is still loading until the event loop
    // runs (one that does not parse may fail at once).
    if (compiles) QVERIFY(preload.isLoading());
    awaitTask(preload.ready(), std::chrono::milliseconds(kWaitMs));
    QVERIFY(!preload.isLoading());

    // The window's own load of the address finds the compiled document, even with the file gone.
    QFile::remove(url.toLocalFile());
    QQmlComponent later(&engine, url);
    QCOMPARE(later.isReady(), compiles);
    QCOMPARE(later.isError(), !compiles);
  }

  void aMissingDocumentEndsTheWaitToo() {
    QQmlEngine engine;
    QmlDocumentPreloader preload(engine);
    preload.add(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.qml"))));
    awaitTask(preload.ready(), std::chrono::milliseconds(kWaitMs));
    QVERIFY(!preload.isLoading());
    // Nothing added: done at once.
    QmlDocumentPreloader none(engine);
    awaitTask(none.ready(), std::chrono::milliseconds(kWaitMs));
  }
};

QTEST_MAIN(TestQmlDocumentPreloader)
#include "tst_qml_document_preloader.moc"
