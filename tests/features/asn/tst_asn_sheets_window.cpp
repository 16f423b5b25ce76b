#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include "app_router/app_router.h"
#include "core/navigation/return_refresh_notifier.h"
#include "core/outbox/outbox_service.h"
#include "core/product/product_name_resolver.h"
#include "features/asn/data/asn_repository_impl.h"
#include "features/serial/data/serial_repository_impl.h"
#include "l10n/s.h"
#include "support/app/asn_form_window.h"
#include "support/app/item_search.h"

namespace {

// The notice page in the application's window, narrow unless said otherwise.
struct AsnWindow : AsnFormWindow {
  explicit AsnWindow(int width = 420) : AsnFormWindow(width) {
    // The notice repository registers the queue's handlers when it is made.
    client.registry().get<AsnRepository>();
  }

  QJsonObject line(const QString& number, int index) {
    return asn(number).value("lines").toArray().at(index).toObject();
  }
  // Opens the notice's detail page and waits until it shows.
  bool open(const QString& number) {
    app->router()->go(QStringLiteral("/wms/asn/detail/") + asn(number).value("id").toString());
    return QTest::qWaitFor(
               [&] {
                 QQuickItem* shownNumber = shown(QStringLiteral("asnDetailNumber"));
                 return shownNumber && shownNumber->property("text").toString() == number;
               },
               kWaitMs) &&
           idle();
  }
  // The list's entry or table row of the notice with this number, when one is made.
  QQuickItem* listEntry(const QString& number) const {
    const std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
      if (!item->isVisible()) return nullptr;
      if (item->property("asnNumber").toString() == number &&
          item->property("statusLabel").isValid())
        return item;
      for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = find(child)) return found;
      return nullptr;
    };
    return find(root());
  }
  // What the list entry of the notice says waits for it; empty when nothing does.
  QString listWaiting(const QString& number) const {
    QQuickItem* entry = listEntry(number);
    QQuickItem* line = entry ? itemNamed(entry, QStringLiteral("asnListWaiting"), true) : nullptr;
    return line ? line->property("text").toString() : QString();
  }
  // Opens a sheet by its button and waits until it has slid in.
  bool openSheet(const QString& button) {
    return clickShown(button, true) && QTest::qWaitFor([&] { return sheetOpen(); }, kWaitMs) &&
           idle();
  }
};

// Announced, in warehouse WH-SZ; its first line expects 6 of SKU-1002 and nothing is received.
const QString kAnnounced = QStringLiteral("ASN-20261213-008");
// Being received, in WH-SZ; its first line passed QC with part of it left to put away.
const QString kReceiving = QStringLiteral("ASN-20261215-004");

}  // namespace

// The notice sheets in the application's window against the demo server, driven by mouse and by
// keys as a user and a scanner drive them.
class TestAsnSheetsWindow : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Receipts stored offline count as received on the page and in the sheet: the line says what
  // waits, the sheet offers only the rest and refuses more by naming the SKU. Once the server is
  // back and the queue has sent them, the notice is read again and shows what the server holds.
  void waitingReceiptsCountUntilSent() {
    AsnWindow screen;
    const QString id = screen.asn(kAnnounced).value("id").toString();
    const QString sku = screen.line(kAnnounced, 0).value("skuCode").toString();
    screen.client.server().scriptFault(QStringLiteral("/app/v1/asns/") + id + "/receive",
                                       {FakeWmsServer::Fault::Kind::status, 503, 0, -1});
    QVERIFY(screen.open(kAnnounced));

    QVERIFY(screen.openSheet("asnReceive"));
    QVERIFY(screen.typeInto("asnQty0", "4"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_VERIFY(!screen.sheetOpen());
    // Saved after the server's 503: told as the server being unavailable.
    QTRY_COMPARE(screen.snack(), S::of().queuedServerUnavailable());
    QCOMPARE(screen.outbox().pendingCount(), 1);
    QQuickItem* tile = screen.present("asnLine0");
    QTRY_VERIFY(tile->property("quantities").toString().contains(S::of().asnQtyWaiting(4)));
    // Narrow and in English, the line shows all its quantities, what waits among them, beside
    // its QC chip and within its tile.
    QVERIFY(screen.idle());
    QVERIFY(itemNamed(tile, "asnQcFailChip", true));
    QQuickItem* shownLine = textItem(tile, tile->property("quantities").toString());
    QVERIFY(shownLine);
    QCOMPARE(shownText(shownLine), shownLine->property("text").toString());
    QVERIFY(shownLine->mapRectToItem(tile, shownLine->boundingRect()).bottom() <= tile->height());

    // The sheet offers the 2 left beyond the 4 that wait; 3 is refused naming the SKU.
    QVERIFY(screen.openSheet("asnReceive"));
    QQuickItem* heading = screen.shownText(sku + "（" + S::of().asnReceiveRemaining() + " 2 · " +
                                           S::of().asnQtyWaiting(4) + "）");
    QVERIFY2(heading, qPrintable(screen.texts().join(" | ")));
    QVERIFY(screen.typeInto("asnQty0", "3"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_COMPARE(screen.snack(), S::of().asnOverReceive(sku));
    QVERIFY(screen.sheetOpen());
    QVERIFY(screen.typeInto("asnQty0", "2"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_VERIFY(!screen.sheetOpen());
    QTRY_COMPARE(screen.outbox().pendingCount(), 2);
    QTRY_VERIFY(tile->property("quantities").toString().contains(S::of().asnQtyWaiting(6)));

    // Back online: the queue sends both and the page shows the notice as the server holds it.
    // The reads after the queue are held back by the server: until the last has landed, the
    // line never says less than the 6 that went (received as last read, or waiting), so they are
    // not offered again.
    auto receivedOrWaiting = [&] {
      static const QRegularExpression said(S::of().asnQtyReceived() + " (\\d+)(?: · (\\d+) " +
                                           S::of().asnQtyWaiting(0).mid(2) + ")?");
      const QRegularExpressionMatch m = said.match(tile->property("quantities").toString());
      return m.captured(1).toInt() + m.captured(2).toInt();
    };
    QVERIFY(screen.sendQueueHoldingRead("/app/v1/asns/" + id));
    QCOMPARE(screen.line(kAnnounced, 0).value("receivedQty").toString(), QString("6"));
    screen.releaseAnswers();
    bool fell = false;
    const QString sent = S::of().asnQtyReceived() + " 6";
    QVERIFY(QTest::qWaitFor(
        [&] {
          fell = fell || receivedOrWaiting() < 6;
          const QString now = tile->property("quantities").toString();
          return now.contains(sent) && !now.contains(S::of().asnQtyWaiting(6).mid(2));
        },
        kWaitMs));
    QVERIFY(!fell);
    screen.client.server().clearFaults();
    QVERIFY(!tile->property("quantities").toString().contains(S::of().asnQtyWaiting(6)));
    QVERIFY(screen.shownText(S::of().asnStatusReceiving()));
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void waitingReceiptShownOnTheList_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 420;
    QTest::newRow("wide") << 1280;
  }
  // Back on the list, a notice whose receipt waits in the queue says so (in place of its action
  // in the table), beside the status the server holds. Once the queue has sent it, the list is
  // read again; while that read is on its way the notice still says what waits.
  void waitingReceiptShownOnTheList() {
    QFETCH(int, width);
    AsnWindow screen(width);
    // An announced notice near the top of the list (newest first).
    const QString kListed = QStringLiteral("ASN-20261217-036");
    screen.app->router()->go(QStringLiteral("/wms/asn"));
    QTRY_VERIFY(screen.listEntry(kListed));
    QVERIFY(screen.listWaiting(kListed).isEmpty());
    const QString announced = screen.listEntry(kListed)->property("statusLabel").toString();
    QVERIFY(screen.open(kListed));

    screen.client.server().setReachable(false);
    QVERIFY(screen.openSheet(width < 900 ? "asnReceive" : "asnReceiveWide"));
    QVERIFY(screen.typeInto("asnQty0", "4"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_VERIFY(!screen.sheetOpen());
    QTRY_COMPARE(screen.snack(), S::of().asnQueuedOffline());
    // The server is back before the worker is on the list; the queue has not sent it yet.
    screen.client.server().setReachable(true);
    const int lists = screen.calls("GET", "/app/v1/asns");
    screen.app->router()->go(QStringLiteral("/wms/asn"));
    QTRY_COMPARE(screen.calls("GET", "/app/v1/asns"), lists + 1);
    const QString waiting = S::of().queueWaiting(S::of().outboxKindAsnReceive());
    QTRY_COMPARE(screen.listWaiting(kListed), waiting);
    QCOMPARE(screen.listEntry(kListed)->property("statusLabel").toString(), announced);
    QVERIFY(!itemNamed(screen.listEntry(kListed), QStringLiteral("asnRowAction"), true));
    screen.saveShot(QStringLiteral("asn_list_waiting_%1.png").arg(width));

    QVERIFY(screen.sendQueueHoldingRead(QStringLiteral("/app/v1/asns")));
    QCOMPARE(screen.line(kListed, 0).value("receivedQty").toString(), QString("4"));
    QCOMPARE(screen.listWaiting(kListed), waiting);
    QCOMPARE(screen.listEntry(kListed)->property("statusLabel").toString(), announced);
    // The read lands: the notice as the server holds it, being received, nothing waiting.
    screen.releaseAnswers();
    QTRY_COMPARE(screen.listEntry(kListed)->property("statusLabel").toString(),
                 S::of().asnStatusReceiving());
    QVERIFY(screen.listWaiting(kListed).isEmpty());
    screen.client.server().clearFaults();
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Still offline back on the list: its read on return fails, and the list keeps its rows and
  // what waits for them and says, as every quiet read does, that what is shown may be out of
  // date, instead of a failure page.
  void listKeptWhenTheReadOnReturnFails() {
    AsnWindow screen(1280);
    const QString kListed = QStringLiteral("ASN-20261217-036");
    screen.app->router()->go(QStringLiteral("/wms/asn"));
    QTRY_VERIFY(screen.listEntry(kListed));
    const QString announced = screen.listEntry(kListed)->property("statusLabel").toString();
    QVERIFY(screen.open(kListed));

    screen.client.server().setReachable(false);
    QVERIFY(screen.openSheet("asnReceiveWide"));
    QVERIFY(screen.typeInto("asnQty0", "4"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_VERIFY(!screen.sheetOpen());
    QTRY_COMPARE(screen.snack(), S::of().asnQueuedOffline());
    screen.app->router()->go(QStringLiteral("/wms/asn"));
    QVERIFY(screen.snackShows(S::of().quietReadFailed()));
    QVERIFY(screen.settled());
    QVERIFY(!screen.shown(QStringLiteral("asnFailure")));
    QVERIFY(screen.listEntry(kListed));
    QCOMPARE(screen.listWaiting(kListed), S::of().queueWaiting(S::of().outboxKindAsnReceive()));
    QCOMPARE(screen.listEntry(kListed)->property("statusLabel").toString(), announced);
    screen.client.server().setReachable(true);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The same serial number on two lines of one receipt is refused in the sheet; nothing is sent.
  void serialOnTwoLinesRefused() {
    AsnWindow screen;
    QVERIFY(screen.open(kAnnounced));
    QVERIFY(screen.openSheet("asnReceive"));
    QVERIFY(screen.typeInto("asnQty0", "1"));
    QVERIFY(screen.typeInto("asnSerials0", "SN-77"));
    QVERIFY(screen.typeInto("asnQty1", "1"));
    QVERIFY(screen.typeInto("asnSerials1", "SN-77"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_COMPARE(screen.snack(), S::of().asnSerialRepeated("SN-77"));
    QVERIFY(screen.sheetOpen());
    const QString id = screen.asn(kAnnounced).value("id").toString();
    QCOMPARE(screen.calls("POST", "/app/v1/asns/" + id + "/receive"), 0);
    QVERIFY(screen.clickShown("asnSheetCancel", true));
    QVERIFY(screen.settled());
  }

  // The target location is chosen with the mouse: the field shows it and the putaway sends it.
  void putawayLocationByMouse() {
    AsnWindow screen;
    QVERIFY(screen.open(kReceiving));
    QVERIFY(screen.openSheet("asnPutaway"));
    QQuickItem* box = nullptr;
    QTRY_VERIFY((box = screen.present("asnLocation0")) && box->property("count").toInt() > 0);
    QCOMPARE(box->property("displayText").toString(), S::of().asnPutawayTargetLocation());
    QVERIFY(screen.typeInto("asnQty0", "1"));
    QVERIFY(screen.choose("asnLocation0", "SZ-A-01-02"));
    QTRY_COMPARE(box->property("displayText").toString(), QString("SZ-A-01-02"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_VERIFY(!screen.sheetOpen());
    const QString id = screen.asn(kReceiving).value("id").toString();
    QCOMPARE(screen.calls("POST", "/app/v1/asns/" + id + "/putaway"), 1);
    QTRY_COMPARE(screen.snack(), S::of().asnPutawaySuccess());
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A putaway the server refuses with a reason is told in the server's words, not as a refusal
  // in general: of the pieces the sheet offers, one passed QC and the rest failed, so the server
  // takes one only. The sheet keeps its input.
  void putawayRefusalToldInTheServersWords() {
    AsnWindow screen;
    const QJsonObject line = screen.line(kReceiving, 0);
    const qint64 open =
        line["receivedQty"].toString().toLongLong() - line["putawayQty"].toString().toLongLong();
    QVERIFY(open >= 2);
    screen.client.server().store().insert(
        QStringLiteral("asnLineQc"),
        QJsonObject{{"asnLineId", line["id"]},
                    {"passed", QString::number(line["putawayQty"].toString().toLongLong() + 1)},
                    {"failed", QString::number(open - 1)},
                    {"pending", "0"}});
    QVERIFY(screen.open(kReceiving));
    QVERIFY(screen.openSheet("asnPutaway"));
    QQuickItem* box = nullptr;
    QTRY_VERIFY((box = screen.present("asnLocation0")) && box->property("count").toInt() > 0);
    QVERIFY(screen.typeInto("asnQty0", "2"));
    QVERIFY(screen.choose("asnLocation0", "SZ-A-01-02"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_VERIFY2(screen.snack().contains("only 1 QC-passed pieces wait for putaway"),
                 qPrintable(screen.snack()));
    QVERIFY(screen.sheetOpen());
    QCOMPARE(screen.line(kReceiving, 0)["putawayQty"], line["putawayQty"]);
    QVERIFY(screen.clickShown("asnSheetCancel", true));
    QVERIFY(screen.settled());
  }

  // A tenant with more locations than one page: the notice's warehouse still offers all of its
  // own; a warehouse without any says so, in the sheet and when putting away.
  void locationsOfTheWarehouse() {
    AsnWindow screen;
    FakeStore& store = screen.client.server().store();
    QJsonArray many;
    for (int i = 0; i < 600; ++i)
      many.append(QJsonObject{{"id", QString::number(90000 + i)},
                              {"name", QStringLiteral("BJ-%1").arg(i)},
                              {"warehouseCode", "WH-BJ"}});
    store.load({{QStringLiteral("stockLocations"), many}});
    QVERIFY(screen.open(kReceiving));
    QVERIFY(screen.openSheet("asnPutaway"));
    QQuickItem* box = nullptr;
    QTRY_VERIFY((box = screen.present("asnLocation0")) && box->property("count").toInt() > 0);
    const QStringList offered = box->property("model").toStringList();
    QVERIFY2(offered.contains("SZ-A-01-01") && offered.contains("SZ-RECV-01"),
             qPrintable(offered.join(',')));
    QVERIFY(offered.filter(QRegularExpression("^BJ-")).isEmpty());
    QVERIFY(screen.clickShown("asnSheetCancel", true));
    QTRY_VERIFY(!screen.sheetOpen());

    store.removeBy(QStringLiteral("stockLocations"), QStringLiteral("warehouseCode"), "WH-SZ");
    QVERIFY(screen.openSheet("asnPutaway"));
    const QString none = S::of().asnNoLocations("WH-SZ");
    QTRY_VERIFY(screen.shownText(none));
    QVERIFY(screen.typeInto("asnQty0", "1"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_COMPARE(screen.snack(), none);
    QVERIFY(screen.sheetOpen());
    QVERIFY(screen.clickShown("asnSheetCancel", true));
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Scanned twice in a row (code, then Enter), an unknown number, a number that times out and a
  // number found only inside others are each told twice: the second scan was read too.
  void everyOutcomeTold_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("timeOut");
    QTest::newRow("unknown") << "NOPE-4711" << S::of().asnNotFound() << false;
    QTest::newRow("time-out") << "ASN-20261213-008" << S::of().asnNetwork() << true;
    QTest::newRow("fuzzy") << "1214" << S::of().asnSearchFallback() << false;
  }
  void everyOutcomeTold() {
    QFETCH(QString, code);
    QFETCH(QString, told);
    QFETCH(bool, timeOut);
    AsnWindow screen;
    screen.app->router()->go(QStringLiteral("/wms/asn"));
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = screen.shown("asnScanField")) && field->hasActiveFocus());
    QTRY_VERIFY(screen.shown("asnEntries"));
    if (timeOut)
      screen.client.server().scriptFault("/app/v1/asns/by-number/",
                                         {FakeWmsServer::Fault::Kind::status, 504, 0, -1});
    QSignalSpy raised(screen.app->router(), &AppRouter::messageRaised);
    for (int scan = 1; scan <= 2; ++scan) {
      screen.typeKeys(code, true);
      QTRY_COMPARE(raised.size(), scan);
      QCOMPARE(raised.last().at(0).toString(), told);
      QVERIFY(field->hasActiveFocus());
      // The bar says it again, and the second telling is told apart from the first.
      QTRY_COMPARE(screen.snack(), told);
      if (scan == 1) {
        QVERIFY(!screen.shown("snackBarRepeat"));
      } else {
        QQuickItem* repeat = nullptr;
        QTRY_VERIFY((repeat = screen.shown("snackBarRepeatText")));
        QCOMPARE(repeat->property("text").toString(), QStringLiteral("×2"));
      }
    }
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Tab runs from the scan field through its camera button, the status chips and the notices in
  // reading order; Enter on a notice opens it.
  void listTabOrder_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("row");
    QTest::newRow("narrow") << 420 << "asnEntry0";
    QTest::newRow("wide") << 1280 << "asnRow0";
  }
  void listTabOrder() {
    QFETCH(int, width);
    QFETCH(QString, row);
    AsnWindow screen(width);
    screen.app->router()->go(QStringLiteral("/wms/asn"));
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = screen.shown("asnScanField")) && field->hasActiveFocus());
    QTRY_VERIFY(screen.shown(row));
    QVERIFY(screen.idle());
    auto focused = [&] {
      QQuickItem* item = screen.window->activeFocusItem();
      return item ? item->objectName() : QString();
    };
    const QStringList order{"scanFieldCamera", "asnChip0", "asnChip1", "asnChip2", "asnChip3", row};
    for (const QString& next : order) {
      QTest::keyClick(screen.window, Qt::Key_Tab);
      QTRY_COMPARE(focused(), next);
    }
    QTest::keyClick(screen.window, Qt::Key_Return);
    QTRY_VERIFY(screen.app->router()->location().startsWith("/wms/asn/detail/"));
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // In the receive sheet Tab runs in reading order: quantity, the QC choice beside it (both its
  // segments), lot, expiry, serial numbers, and on into the next line, which scrolls into view.
  void receiveTabOrder() {
    AsnWindow screen(420);
    screen.window->resize(420, 560);
    QVERIFY(screen.open(kAnnounced));
    QVERIFY(screen.openSheet("asnReceive"));
    QQuickItem* quantity = screen.present("asnQty0");
    quantity->forceActiveFocus();
    auto focused = [&] {
      QQuickItem* item = screen.window->activeFocusItem();
      return item ? item->objectName() : QString();
    };
    for (int segment = 0; segment < 2; ++segment) {
      QTest::keyClick(screen.window, Qt::Key_Tab);
      QTRY_VERIFY(screen.present("asnQc0")->isAncestorOf(screen.window->activeFocusItem()));
    }
    for (const char* next : {"asnLot0", "asnExpiry0", "asnSerials0", "asnQty1"}) {
      QTest::keyClick(screen.window, Qt::Key_Tab);
      QTRY_COMPARE(focused(), QString(next));
    }
    QTest::keyClick(screen.window, Qt::Key_Tab);
    QTest::keyClick(screen.window, Qt::Key_Tab);
    for (const char* next : {"asnLot1", "asnExpiry1", "asnSerials1"}) {
      QTest::keyClick(screen.window, Qt::Key_Tab);
      QTRY_COMPARE(focused(), QString(next));
      QTRY_VERIFY(screen.isShown(screen.window->activeFocusItem(), true));
    }
    QVERIFY(screen.clickShown("asnSheetCancel", true));
    QVERIFY(screen.settled());
  }

  // A code scanned while the QC choice has the focus chooses nothing, not even with its Enter,
  // and is not dropped without a word: the choice says that it takes Space or Enter and names
  // the text it did not take. Space still chooses.
  void scanOnQcChoiceIsTold_data() {
    QTest::addColumn<int>("segment");
    QTest::newRow("on PASS") << 0;
    QTest::newRow("on FAIL") << 1;
  }
  void scanOnQcChoiceIsTold() {
    QFETCH(int, segment);
    AsnWindow screen(420);
    QVERIFY(screen.open(kAnnounced));
    QVERIFY(screen.openSheet("asnReceive"));
    QQuickItem* qc = screen.present("asnQc0");
    QVERIFY(qc);
    screen.present("asnQty0")->forceActiveFocus();
    for (int tab = 0; tab <= segment; ++tab) QTest::keyClick(screen.window, Qt::Key_Tab);
    QTRY_VERIFY(qc->isAncestorOf(screen.window->activeFocusItem()));
    QCOMPARE(screen.window->activeFocusItem()->property("index").toInt(), segment);

    screen.typeKeys(QStringLiteral("SKU-1002"), true);
    QTRY_VERIFY(screen.shownText(S::of().segmentedTypedAside("SKU-1002")));
    QCOMPARE(qc->property("currentIndex").toInt(), 0);
    QVERIFY(qc->isAncestorOf(screen.window->activeFocusItem()));

    QTest::keyClick(screen.window, Qt::Key_Space);
    QTRY_COMPARE(qc->property("currentIndex").toInt(), segment);
    QVERIFY(screen.clickShown("asnSheetCancel", true));
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // While the server does not answer, the pressed button shows that it works; the sheet stays.
  void pressedButtonWorks() {
    AsnWindow screen;
    const QString id = screen.asn(kAnnounced).value("id").toString();
    screen.client.server().scriptFault(QStringLiteral("/app/v1/asns/") + id + "/receive",
                                       {FakeWmsServer::Fault::Kind::hold, 0, 0, 1});
    QVERIFY(screen.open(kAnnounced));
    QVERIFY(screen.openSheet("asnReceive"));
    QVERIFY(screen.typeInto("asnQty0", "1"));
    QVERIFY(screen.clickShown("asnSheetSubmit", true));
    QTRY_VERIFY(screen.shown("asnSheetProgress"));
    QQuickItem* submit = screen.shown("asnSheetSubmit");
    QVERIFY(!submit->isEnabled());
    // The spinner lies beside the label, not over its end.
    QQuickItem* spinner = screen.shown("asnSheetProgress");
    auto* label = submit->property("contentItem").value<QQuickItem*>();
    QVERIFY(label);
    QTRY_VERIFY(label->width() >= label->implicitWidth());
    const qreal labelEnd = label->x() + (label->width() + label->implicitWidth()) / 2;
    QVERIFY2(
        spinner->x() >= labelEnd,
        qPrintable(QStringLiteral("spinner at %1, label to %2").arg(spinner->x()).arg(labelEnd)));
    screen.releaseAnswers();
    QTRY_VERIFY(!screen.sheetOpen());
    QTRY_COMPARE(screen.snack(), S::of().asnReceiveSuccess());
    QVERIFY(screen.settled());
  }
};

QTEST_MAIN(TestAsnSheetsWindow)
#include "tst_asn_sheets_window.moc"
