/*
 * Checks that each value of AppUrls::Document maps to a valid URL whose QML compiles in an engine
 * prepared as the application prepares it, and that QML code reads the same table. The data
 * function makes one row per enum key, named after the key, so a failure names the document. The
 * test function loads each URL as a component and reports the URL with the engine's error text.
 */
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include "app/app_entry.h"
#include "core/navigation/app_urls.h"

// Every address of the URL table names a document of the module that compiles.
class TestAppUrls : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void everyDocumentBuilds_data() {
    QTest::addColumn<int>("document");
    const QMetaEnum documents = QMetaEnum::fromType<AppUrls::Document>();
    for (int i = 0; i < documents.keyCount(); ++i)
      QTest::newRow(documents.key(i)) << documents.value(i);
  }
  void everyDocumentBuilds() {
    QFETCH(int, document);
    // The row holds a plain int, which is cast back to the enum before the lookup.
    const QUrl url = AppUrls::url(AppUrls::Document(document));
    QVERIFY(url.isValid());
    QQmlEngine engine;
    app_entry::prepareEngine(engine);
    QQmlComponent component(&engine, url);
    QVERIFY2(component.isReady(), qPrintable(url.toString() + ": " + component.errorString()));
  }

  // QML reads the same table.
  void qmlReadsTheTable() {
    QQmlEngine engine;
    app_entry::prepareEngine(engine);
    QQmlComponent component(&engine);
    // Inline QML with an empty base URL compiles only if the Tarvolt import exposes AppUrls with
    // its enum values.
    component.setData(
        "import QtQml\nimport Tarvolt\n"
        "QtObject { property url shell: AppUrls.url(AppUrls.WmsShell) }",
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("shell").toUrl(), AppUrls::url(AppUrls::WmsShell));
  }
};

QTEST_MAIN(TestAppUrls)
#include "tst_app_urls.moc"
