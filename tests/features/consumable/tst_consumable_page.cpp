/*
 * Loads the consumables route into a real window over an in-memory repository registered as a
 * singleton, then drives the QML items it finds by objectName. ListedConsumables returns its items
 * as they are at each call, or throws its set failure, and records every adjust delta, so a test
 * can change what the next read brings and check what went out. Each test registers the repository
 * before building the page window and ends by requiring that no QML warnings were collected.
 */
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "core/l10n/app_localization_delegate.h"
#include "core/transport/http/api_exception.h"
#include "features/consumable/domain/consumable_repository.h"
#include "l10n/s.h"
#include "support/app/item_search.h"
#include "support/app/route_page_window.h"
#include "support/test_registry.h"

namespace {

// list throws the stored failure when one is set; otherwise it returns the items current at the
// time of the call, which lets a test change them between reads.
class ListedConsumables : public ConsumableRepository {
 public:
  QList<ConsumableInfo> items;
  QList<qint64> deltas;
  std::optional<ApiException> failure;
  QCoro::Task<QList<ConsumableInfo>> list() override {
    if (failure) throw *failure;
    co_return items;
  }
  // Only the signed delta is kept; the other arguments are ignored.
  QCoro::Task<void> adjust(qint64, qint64 delta, QString, std::optional<QString>) override {
    deltas << delta;
    co_return;
  }
};

// Warehouse and unit are fixed. In the first test TAPE's quantity 2 sits below its safety 5 while
// CB-S has 420 against 200, and the page is expected to show a low mark.
ConsumableInfo consumable(qint64 id, const QString& code, qint64 quantity, qint64 safety) {
  ConsumableInfo info;
  info.id = id;
  info.code = code;
  info.name = QStringLiteral("纸箱 ") + code;
  info.warehouseCode = QStringLiteral("WH-SH");
  info.unit = QStringLiteral("PCS");
  info.quantity = quantity;
  info.safetyStock = safety;
  return info;
}

}  // namespace

// The consumables page in the application's window, over a repository of its own.
class TestConsumablePage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each row runs the whole test at one window width, and the screenshot name carries that width.
  void listsSearchesAndIssues_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 480;
    QTest::newRow("wide") << 1200;
  }
  void listsSearchesAndIssues() {
    QFETCH(int, width);
    ScopedTestRegistry registry;
    auto owned = std::make_unique<ListedConsumables>();
    // The raw pointer is taken before ownership moves into the registry, so deltas can be read
    // later; the registry is declared before the page and so outlives it.
    ListedConsumables* repository = owned.get();
    repository->items = {consumable(1, "CB-S", 420, 200), consumable(2, "TAPE", 2, 5)};
    registry->registerSingleton<ConsumableRepository>(std::move(owned));
    RoutePageWindow page(QStringLiteral("consumable"), width);
    QVERIFY(page.window());
    QVERIFY(QTest::qWaitForWindowExposed(page.window(), kWaitMs));
    QQuickItem* root = page.root();
    // Looked up again on each call, because the list may not exist yet.
    auto list = [&] { return itemNamed(root, "consumableList", true); };
    QTRY_VERIFY(list());
    QTRY_COMPARE(list()->property("count").toInt(), 2);
    QTRY_VERIFY(itemNamed(root, "consumableLowMark", true));
    QVERIFY(page.saveShot(QStringLiteral("consumable_%1.png").arg(width)));

    QQuickItem* search = itemNamed(root, "consumableSearch", true);
    QVERIFY(search);
    // Setting text does not emit textEdited, so the signal is invoked by hand to make the page
    // filter.
    search->setProperty("text", "zzz");
    QMetaObject::invokeMethod(search, "textEdited");
    QTRY_VERIFY(itemNamed(root, "consumableEmpty", true));
    // Padded lowercase input is expected to match TAPE alone, leaving a count of 1.
    search->setProperty("text", " tape ");
    QMetaObject::invokeMethod(search, "textEdited");
    // Yields -1 while the list is absent, so the retry keeps waiting instead of dereferencing
    // null.
    QTRY_COMPARE(list() ? list()->property("count").toInt() : -1, 1);

    // Issue through the dialog: the quantity is checked first, then 3 goes out as -3.
    QQuickItem* issue = itemNamed(root, "consumableIssue", true);
    QVERIFY(issue);
    QMetaObject::invokeMethod(issue, "clicked");
    QQuickItem* overlay = root;
    QQuickItem* quantity = nullptr;
    QTRY_VERIFY((quantity = itemNamed(overlay, "adjustQuantity", true)));
    QQuickItem* reason = itemNamed(overlay, "adjustReason", true);
    QQuickItem* ok = itemNamed(overlay, "adjustOk", true);
    QVERIFY(reason && ok);
    // Quantity 0 must be refused with the localized message, and it never reaches adjust: the
    // deltas checked later hold only -3.
    quantity->setProperty("text", "0");
    QMetaObject::invokeMethod(quantity, "textEdited");
    QMetaObject::invokeMethod(ok, "clicked");
    QQuickItem* error = nullptr;
    QTRY_VERIFY((error = itemNamed(overlay, "adjustError", true)));
    QCOMPARE(error->property("text").toString(), S::of().consumableQtyInvalid());
    quantity->setProperty("text", "3");
    QMetaObject::invokeMethod(quantity, "textEdited");
    reason->setProperty("text", "damaged");
    QMetaObject::invokeMethod(reason, "textEdited");
    QMetaObject::invokeMethod(ok, "clicked");
    QTRY_COMPARE(repository->deltas, QList<qint64>{-3});
    // The collected warnings are joined into the failure text.
    QVERIFY2(page.warnings.isEmpty(), qPrintable(page.warnings.join('\n')));
  }

  // An empty list still loads again on F5 and then shows what came.
  void emptyListRefreshes() {
    ScopedTestRegistry registry;
    auto owned = std::make_unique<ListedConsumables>();
    ListedConsumables* repository = owned.get();
    registry->registerSingleton<ConsumableRepository>(std::move(owned));
    RoutePageWindow page(QStringLiteral("consumable"), 480);
    QVERIFY(page.window());
    QVERIFY(QTest::qWaitForWindowExposed(page.window(), kWaitMs));
    QQuickItem* root = page.root();
    QTRY_VERIFY(itemNamed(root, "consumableEmpty", true));
    // The new items are only seen after F5 triggers a second read.
    repository->items = {consumable(1, "CB-S", 420, 200)};
    QTest::keyClick(page.window(), Qt::Key_F5);
    QTRY_VERIFY(itemNamed(root, "consumableList", true));
    QTRY_COMPARE(itemNamed(root, "consumableList", true)->property("count").toInt(), 1);
    QVERIFY(!itemNamed(root, "consumableEmpty", true));
    QVERIFY2(page.warnings.isEmpty(), qPrintable(page.warnings.join('\n')));
  }

  // A read that failed on its way (the connection cut, a bad gateway) is told in the UI's
  // language: the client's own words for it are English, and only a refusal's reason is the
  // server's to give.
  void failedReadIsToldInTheUiLanguage_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("english");
    QTest::addColumn<int>("category");
    QTest::newRow("connection closed")
        << 0 << "Connection closed" << int(ApiExceptionCategory::network);
    QTest::newRow("bad gateway") << 502 << "HTTP 502 Bad Gateway"
                                 << int(ApiExceptionCategory::server);
  }
  void failedReadIsToldInTheUiLanguage() {
    QFETCH(int, status);
    QFETCH(QString, english);
    QFETCH(int, category);
    // The Chinese localization is loaded before the page is built, so the heading is compared
    // against that language rather than the English text.
    AppLocalizationDelegate::load(QLocale(QStringLiteral("zh_CN")));
    ScopedTestRegistry registry;
    auto owned = std::make_unique<ListedConsumables>();
    // Status 0 stands for no HTTP status at all, as with a closed connection.
    owned->failure = ApiException(status ? std::optional<int>(status) : std::nullopt, english,
                                  ApiExceptionCategory(category));
    registry->registerSingleton<ConsumableRepository>(std::move(owned));
    RoutePageWindow page(QStringLiteral("consumable"), 480);
    QVERIFY(page.window());
    QVERIFY(QTest::qWaitForWindowExposed(page.window(), kWaitMs));
    QQuickItem* error = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((error = itemNamed(page.root(), "consumableError", true)), 30000);
    QVERIFY(!error->childItems().isEmpty());
    // The first child carries the localized heading, not the exception's English text.
    QCOMPARE(error->childItems().first()->property("text").toString(), QStringLiteral("加载失败"));
    QVERIFY2(page.warnings.isEmpty(), qPrintable(page.warnings.join('\n')));
  }
};

// QTEST_MAIN starts a GUI application, which the window needs.
QTEST_MAIN(TestConsumablePage)
#include "tst_consumable_page.moc"
