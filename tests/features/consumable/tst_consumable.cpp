/*
 * Tests the consumables feature at several levels: the pure rules for search and card texts, the
 * adjust form's validation, the repository's requests over a recording transport, and the page
 * controller driven by a scripted FakeConsumableRepository. Controller tests run loadTask and
 * adjustTask to completion with awaitTask, then read rows, flags and messageRaised signals.
 * HeldAnswers lets adjustments stay pending, so concurrent and session-change cases can be settled
 * in a chosen order. Request bodies are compared as exact bytes, so field order and the quoting of
 * numbers matter.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <variant>

#include "api/app/service/v1/api_client.h"
#include "core/transport/http/api_exception.h"
#include "features/consumable/data/consumable_repository_impl.h"
#include "features/consumable/presentation/consumable_adjust_form.h"
#include "features/consumable/presentation/consumable_page_controller.h"
#include "features/consumable/presentation/consumable_page_rules.h"
#include "l10n/s.h"
#include "support/api/recording_transport.h"
#include "support/async/held_answers.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"

// Lets an exception_ptr serve as a data column, so one row can carry no failure and the others a
// thrown value.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// Builds a consumable with a fixed warehouse and unit; quantity defaults to 10 and safety to 0,
// and a safety of 0 leaves the safety part out of the card detail (see cardTexts).
ConsumableInfo item(qint64 id, const QString& code, const QString& name, qint64 quantity = 10,
                    qint64 safety = 0) {
  ConsumableInfo info;
  info.id = id;
  info.code = code;
  info.name = name;
  info.warehouseCode = QStringLiteral("WH-SH");
  info.unit = QStringLiteral("PCS");
  info.quantity = quantity;
  info.safetyStock = safety;
  return info;
}

// Lists from a script (the last answer repeats) and records adjustments; an adjustment can be
// held until the test settles it.
class FakeConsumableRepository : public ConsumableRepository {
 public:
  // One recorded adjust call, kept in call order.
  struct Adjust {
    qint64 id;
    qint64 delta;
    QString reason;
    std::optional<QString> referenceNo;
  };
  // Starts with one empty list, so a test that scripts no lists still loads.
  QList<std::variant<QList<ConsumableInfo>, ApiException>> lists{QList<ConsumableInfo>()};
  // When set, every adjustment rethrows it after any hold; when null, the adjustment succeeds.
  std::exception_ptr adjustFailure;
  // When set, each adjustment waits for the answer settled for its 1-based call number.
  HeldAnswers<bool>* held = nullptr;
  QList<Adjust> adjusts;
  int listCalls = 0;

  // takeFirst runs only while more than one entry remains, so the last entry answers every later
  // call; after a script of three, the third repeats. An ApiException entry is thrown instead of
  // returned, and listCalls counts every call, failed or not.
  QCoro::Task<QList<ConsumableInfo>> list() override {
    ++listCalls;
    const auto answer = lists.size() > 1 ? lists.takeFirst() : lists.first();
    if (const auto* e = std::get_if<ApiException>(&answer)) throw *e;
    co_return std::get<QList<ConsumableInfo>>(answer);
  }
  QCoro::Task<void> adjust(qint64 id, qint64 delta, QString reason,
                           std::optional<QString> referenceNo) override {
    // Recorded before any hold or failure, so adjusts counts attempts, including pending and
    // failing ones.
    adjusts << Adjust{id, delta, reason, referenceNo};
    // The 1-based call number: the first adjustment waits on held answer 1.
    const int call = int(adjusts.size());
    if (held) co_await held->answer(call);
    if (adjustFailure) std::rethrow_exception(adjustFailure);
  }
};

// Request bodies (raw literals stay out of the test class, which moc reads).
const QByteArray kIssue5 = R"({"delta":"-5","reason":"r"})";
// The delta travels as a signed JSON string followed by the reason; a referenceNo key appears only
// when a reference was given.
const QByteArray kStockIn5 = R"({"delta":"5","reason":"r"})";
const QByteArray kIssue2 = R"({"delta":"-2","reason":"r"})";
const QByteArray kStockIn12Ref = R"({"delta":"12","reason":"r","referenceNo":"PO-1"})";
const QByteArray kIssue1 = R"({"delta":"-1","reason":"r"})";

// Codes of the rows the page shows, in order, after its search filter.
QStringList shownCodes(const ConsumablePageController& page) {
  QStringList codes;
  for (const ConsumableRow& row : page.items()->rows()) codes << row.info.code;
  return codes;
}

}  // namespace

class TestConsumable : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Matching trims the search, ignores case and looks in the code and name but not the warehouse
  // code; an empty or blank search matches every item.
  void searchMatchesCodeOrName_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("matches");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks") << "   " << true;
    QTest::newRow("code, other case, padded") << "  cb-m " << true;
    QTest::newRow("part of the name") << "BOX 40" << true;
    QTest::newRow("chinese name") << QStringLiteral("纸箱") << true;
    QTest::newRow("nothing") << "tape" << false;
    QTest::newRow("warehouse is not searched") << "wh-sh" << false;
  }
  void searchMatchesCodeOrName() {
    QFETCH(QString, search);
    QFETCH(bool, matches);
    // The name mixes Chinese and Latin text, so both scripts are checked against one item.
    const ConsumableInfo info =
        item(1, QStringLiteral("CB-M"), QStringLiteral("纸箱 Carton box 40x30"));
    QCOMPARE(consumable_rules::matches(info, search), matches);
  }

  // The quantity is checked before the reason, and nothing blank is sent.
  void adjustInputIsCheckedQuantityFirst_data() {
    // An empty errorKey means submit succeeds and result() holds the trimmed values; readQuantity
    // and readReference are checked only then.
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("errorKey");
    QTest::addColumn<qint64>("readQuantity");
    QTest::addColumn<QString>("readReference");  // null: none
    const QString qty = QStringLiteral("consumableQtyInvalid");
    const QString reason = QStringLiteral("consumableReasonRequired");
    QTest::newRow("zero") << "0"
                          << "x"
                          << "" << qty << qint64(0) << QString();
    QTest::newRow("negative") << "-3"
                              << "x"
                              << "" << qty << qint64(0) << QString();
    QTest::newRow("not a number") << "2a"
                                  << "x"
                                  << "" << qty << qint64(0) << QString();
    QTest::newRow("decimal") << "1.5"
                             << "x"
                             << "" << qty << qint64(0) << QString();
    QTest::newRow("empty, blank reason") << ""
                                         << "  "
                                         << "" << qty << qint64(0) << QString();
    QTest::newRow("blank reason") << "2"
                                  << "   "
                                  << "" << reason << qint64(0) << QString();
    QTest::newRow("valid, padded") << " 5 "
                                   << " damaged "
                                   << "   "
                                   << "" << qint64(5) << QString();
    // A barcode-length number fails as amountTooLarge before the blank reason is looked at, while
    // the next row shows that 999999999 is accepted.
    QTest::newRow("barcode, reason blank too")
        << "6901234567892"
        << ""
        << "" << QStringLiteral("amountTooLarge") << qint64(0) << QString();
    QTest::newRow("largest") << "999999999"
                             << "restock"
                             << ""
                             << "" << qint64(999999999) << QString();
    // The reference is trimmed, and a blank one reads as none: a null readReference is compared as
    // nullopt.
    QTest::newRow("with reference") << "7"
                                    << "restock"
                                    << " PO-9 "
                                    << "" << qint64(7) << "PO-9";
  }
  void adjustInputIsCheckedQuantityFirst() {
    QFETCH(QString, quantity);
    QFETCH(QString, reason);
    QFETCH(QString, reference);
    QFETCH(QString, errorKey);
    QFETCH(qint64, readQuantity);
    QFETCH(QString, readReference);
    ConsumableAdjustForm form;
    // reset takes the consumable id as text plus the direction, so every row starts from the same
    // open form.
    form.reset(QStringLiteral("4"), false);
    form.setProperty("quantityText", quantity);
    form.setProperty("reason", reason);
    form.setProperty("reference", reference);
    // submit returns true exactly when no error key is set.
    QCOMPARE(form.submit(), errorKey.isEmpty());
    QCOMPARE(form.errorKey(), errorKey);
    if (errorKey.isEmpty()) {
      QCOMPARE(form.result()->quantity, readQuantity);
      QCOMPARE(form.result()->reason, reason.trimmed());
      QCOMPARE(form.result()->referenceNo,
               readReference.isNull() ? std::nullopt : std::optional<QString>(readReference));
    }
    // Opening again starts over.
    form.reset(QStringLiteral("5"), true);
    // Reopening puts the quantity text back to 1 and clears the error, whatever the last submit
    // left.
    QCOMPARE(form.property("quantityText").toString(), QStringLiteral("1"));
    QCOMPARE(form.errorKey(), QString());
  }

  // Low means strictly below the safety stock, so equal is not low; a safety of 0 hides the safety
  // part of the detail.
  void cardTexts_data() {
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<qint64>("safety");
    QTest::addColumn<bool>("low");
    QTest::addColumn<bool>("safetyShown");
    QTest::newRow("no safety stock") << qint64(0) << qint64(0) << false << false;
    QTest::newRow("below") << qint64(2) << qint64(5) << true << true;
    QTest::newRow("equal") << qint64(5) << qint64(5) << false << true;
    QTest::newRow("above") << qint64(9) << qint64(1) << false << true;
  }
  void cardTexts() {
    QFETCH(qint64, quantity);
    QFETCH(qint64, safety);
    QFETCH(bool, low);
    QFETCH(bool, safetyShown);
    const ConsumableInfo info =
        item(1, QStringLiteral("TAPE"), QStringLiteral("Tape"), quantity, safety);
    QCOMPARE(info.isLow(), low);
    // The title puts the code in full-width parentheses after the name.
    QCOMPARE(consumable_rules::title(info), QStringLiteral("Tape（TAPE）"));
    const S& s = S::of();
    // The expected detail is built from the catalog strings, so it follows the current language.
    QString detail = QStringLiteral("WH-SH · ") + s.consumableQuantity() + ": " +
                     QString::number(quantity) + " PCS";
    if (safetyShown) detail += " / " + s.consumableSafety() + ": " + QString::number(safety);
    QCOMPARE(consumable_rules::detail(info), detail);
  }

  // The list is one GET of page 1 with pageSize 100. Numbers arriving as strings or as integers
  // are both read, and missing fields take the struct defaults. An answer without items reads as
  // an empty list.
  void listReadsTheFirstPageWithDefaults() {
    RecordingTransport transport;
    ApiClient api(transport);
    ConsumableRepositoryImpl repository(api.consumableService());
    transport.answerWith(QJsonObject{
        {"items", QJsonArray{QJsonObject{{"id", "7"}}, QJsonObject{{"id", "8"},
                                                                   {"code", "CB"},
                                                                   {"name", "Box"},
                                                                   {"warehouseCode", "WH"},
                                                                   {"unit", "PCS"},
                                                                   {"quantity", "3"},
                                                                   {"safetyStock", 4},
                                                                   {"enable", false}}}},
        {"total", "250"}});
    const QList<ConsumableInfo> items = runNow(repository.list());
    QCOMPARE(transport.last().path, QStringLiteral("/app/v1/consumables?page=1&pageSize=100"));
    QCOMPARE(transport.last().method, QStringLiteral("GET"));
    QCOMPARE(items.size(), 2);
    // An item with only id 7 must equal a default ConsumableInfo with that id, so every missing
    // field falls back to its default.
    ConsumableInfo bare;
    bare.id = 7;
    QCOMPARE(items[0], bare);
    // A missing enable reads as true.
    QVERIFY(items[0].enable);
    QCOMPARE(items[1].code, QStringLiteral("CB"));
    QCOMPARE(items[1].quantity, 3);
    QCOMPARE(items[1].safetyStock, 4);
    QVERIFY(!items[1].enable);

    // An empty object with no items key at all.
    transport.answerWith(QJsonObject{});
    QVERIFY(runNow(repository.list()).isEmpty());
  }

  // From the dialog's fields to the request: the sign follows the direction, the reference
  // travels only when there is one.
  void adjustmentRequest_data() {
    QTest::addColumn<bool>("stockIn");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("issue 5") << false << "5"
                             << "" << kIssue5;
    QTest::newRow("stock in 5") << true << "5"
                                << "" << kStockIn5;
    QTest::newRow("blank reference") << false << "2"
                                     << "   " << kIssue2;
    QTest::newRow("reference") << true << "12"
                               << " PO-1 " << kStockIn12Ref;
  }
  void adjustmentRequest() {
    QFETCH(bool, stockIn);
    QFETCH(QString, quantity);
    QFETCH(QString, reference);
    QFETCH(QByteArray, body);
    RecordingTransport transport;
    ApiClient api(transport);
    ConsumableRepositoryImpl repository(api.consumableService());
    ConsumablePageController page(repository, {});
    ConsumableAdjustForm form;
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold, so the path below
    // shows the id was kept as an integer.
    form.reset(QStringLiteral("9007199254740993"), stockIn);
    form.setProperty("quantityText", quantity);
    // The padded reason is sent trimmed, as the plain r in every expected body.
    form.setProperty("reason", QStringLiteral(" r "));
    form.setProperty("reference", reference);
    QVERIFY(form.submit());
    awaitTask(page.adjustTask(form.id(), form.stockIn(), *form.result()));
    QCOMPARE(transport.calls().size(), 2);  // the adjustment, then the reload
    QCOMPARE(transport.calls()[0].path,
             QStringLiteral("/app/v1/consumables/9007199254740993:adjust"));
    QCOMPARE(transport.calls()[0].method, QStringLiteral("POST"));
    QCOMPARE(transport.calls()[0].body.value_or(QByteArray()), body);
  }

  // Called directly, the repository itself drops a blank reference, not only the form.
  void blankReferenceIsLeftOutByTheRepository() {
    RecordingTransport transport;
    ApiClient api(transport);
    ConsumableRepositoryImpl repository(api.consumableService());
    // Wraps the void adjust in a task that returns a value, so runNow can drive it.
    runNow([&]() -> QCoro::Task<bool> {
      co_await repository.adjust(3, -1, QStringLiteral("r"), QStringLiteral("  "));
      co_return true;
    }());
    QCOMPARE(transport.last().body.value_or(QByteArray()), kIssue1);
  }

  // The script answers two items, then a 503, then one item for every later call. A failed reload
  // shows the error but keeps the earlier items; the next success replaces them and clears the
  // error, and the search filters what is shown.
  void failedReloadKeepsTheListAndOffersRetry() {
    FakeConsumableRepository repository;
    const QList<ConsumableInfo> two{item(1, "A", "a"), item(2, "B", "b")};
    repository.lists = {two,
                        ApiException(503, QStringLiteral("维护中"), ApiExceptionCategory::server),
                        QList<ConsumableInfo>{item(2, "B", "b")}};
    ConsumablePageController page(repository, {});
    // The spinner shows before the first load finishes, while there is nothing to show yet.
    QVERIFY(page.showSpinner());
    awaitTask(page.loadTask());
    QCOMPARE(shownCodes(page), QStringList({"A", "B"}));
    QVERIFY(!page.loading() && !page.showError());

    awaitTask(page.loadTask());
    QVERIFY(page.showError());
    QCOMPARE(page.errorText(), S::of().loadFailed());
    // After the failure the state still holds both earlier items.
    QCOMPARE(page.state().items, two);

    awaitTask(page.loadTask());
    QVERIFY(!page.showError());
    QCOMPARE(shownCodes(page), QStringList({"B"}));

    page.setSearch(QStringLiteral("zzz"));
    QVERIFY(page.showEmpty());
    // The search is trimmed and case-insensitive, so a padded lowercase b finds code B.
    page.setSearch(QStringLiteral(" b "));
    QCOMPARE(shownCodes(page), QStringList({"B"}));
  }

  void adjustmentOutcome_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("done") << std::exception_ptr() << S::of().consumableAdjusted();
    QTest::newRow("refused") << std::make_exception_ptr(
                                    ApiException(400, QStringLiteral("库存不足"),
                                                 ApiExceptionCategory::business))
                             << QStringLiteral("库存不足");
    QTest::newRow("broken") << std::make_exception_ptr(std::runtime_error("unreadable"))
                            << S::of().consumableAdjustFailed();
  }
  // Done: a success message and a reload. Refused: the server's message, the list as it was.
  // Anything else: the catalog's failure, logged with its type.
  void adjustmentOutcome() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, text);
    // A null exception_ptr means the adjustment succeeds.
    const bool fails = failure != nullptr;
    LogCapture log("tarvolt.failure");
    FakeConsumableRepository repository;
    repository.lists = {QList<ConsumableInfo>{item(4, "TAPE", "Tape", 3)}};
    repository.adjustFailure = failure;
    ConsumablePageController page(repository, {});
    QSignalSpy messages(&page, &StateHolder::messageRaised);
    awaitTask(page.loadTask());
    // An issue (stockIn false) of 5 must reach the repository as delta -5.
    awaitTask(page.adjustTask(4, false, {5, QStringLiteral("damaged"), std::nullopt}));
    QCOMPARE(repository.adjusts.size(), 1);
    QCOMPARE(repository.adjusts[0].delta, -5);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0][0].toString(), text);
    QCOMPARE(messages[0][1].value<StateHolder::MessageKind>(),
             fails ? StateHolder::MessageKind::Error : StateHolder::MessageKind::Success);
    // A failure skips the reload, so list ran only for the first load; a success reloads once.
    QCOMPARE(repository.listCalls, fails ? 1 : 2);
    QVERIFY(!page.loading());
    // Only the broken row logs the exception's type and message; a business refusal shows the
    // server's text instead.
    QCOMPARE(log.contains("std::runtime_error: unreadable"),
             QTest::currentDataTag() == QByteArray("broken"));
  }

  // A consumable's buttons wait while its adjustment runs, so one press is one adjustment;
  // other consumables go on. An answer after a sign-out changes nothing.
  void oneAdjustmentPerConsumableAtATime() {
    // Each adjustment waits on its held answer, so several can be pending at once.
    FakeConsumableRepository repository;
    HeldAnswers<bool> held;
    repository.held = &held;
    repository.lists = {QList<ConsumableInfo>{item(1, "A", "a"), item(2, "B", "b")}};
    quint64 session = 1;
    // The controller reads the session through this callback; changing the value before an answer
    // settles makes that answer stale.
    ConsumablePageController page(repository, [&session] { return session; });
    QSignalSpy messages(&page, &StateHolder::messageRaised);
    awaitTask(page.loadTask());

    // The first adjustment for item 1 stays pending: the page is loading and only row 0 is busy.
    auto first = page.adjustTask(1, true, {1, QStringLiteral("r"), std::nullopt});
    QVERIFY(page.loading());
    QCOMPARE(page.items()->rows()[0].busy, true);
    QCOMPARE(page.items()->rows()[1].busy, false);
    // A second press on the busy item returns at once without calling the repository.
    awaitTask(page.adjustTask(1, true, {1, QStringLiteral("r"), std::nullopt}));
    QCOMPARE(repository.adjusts.size(), 1);
    // Item 2 is not busy, so its adjustment starts and a second call is recorded.
    auto other = page.adjustTask(2, false, {1, QStringLiteral("r"), std::nullopt});
    QCOMPARE(repository.adjusts.size(), 2);

    // Settling call 1 ends the first adjustment, which clears row 0's busy flag and reloads,
    // bringing listCalls to 2.
    held.settle(1, true);
    awaitTask(std::move(first));
    QCOMPARE(page.items()->rows()[0].busy, false);
    QCOMPARE(repository.listCalls, 2);

    session = 2;  // signed out and in again while the second one ran
    messages.clear();
    // The answer to call 2 arrives under a new session: no message is raised and no reload runs,
    // yet loading still ends.
    held.settle(2, true);
    awaitTask(std::move(other));
    QVERIFY(messages.isEmpty());
    QCOMPARE(repository.listCalls, 2);
    QVERIFY(!page.loading());
  }
};

QTEST_MAIN(TestConsumable)
#include "tst_consumable.moc"
