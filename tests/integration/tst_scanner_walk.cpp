#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

#include "app_router/app_router.h"
#include "l10n/s.h"
#include "support/app/keyboard_window.h"
#include "support/app/route_windows.h"

namespace {

// One page of a worker's day. A code scanned there must reach the page's own look-up: its scan
// field, and the server call that looks the code up; nothing else may reach the server.
struct Stop {
  QString name;
  // The objectName of the page's scan field; empty for a page without one, where a scan does
  // nothing at all.
  QString field;
  // Scanned in turn, so that a code glued to the one before shows.
  QStringList codes;
  // The look-up's call: a pattern of "METHOD target" (decoded), "%1" standing for the code;
  // empty where the look-up stays in the client.
  QString lookup;
  // Patterns of the calls that the look-up may lead to (the record it opens, a list read again).
  QStringList follows;
};

QString describe(const QQuickItem* item) {
  if (!item) return QStringLiteral("(nothing)");
  QStringList path;
  for (const QQuickItem* up = item; up && path.size() < 3; up = up->parentItem())
    path << QStringLiteral("%1 '%2'").arg(QString::fromLatin1(up->metaObject()->className()),
                                          up->objectName());
  return path.join(QStringLiteral(" < "));
}

void collect(QQuickItem* item, const std::function<bool(QQuickItem*)>& keep,
             QList<QQuickItem*>& out) {
  if (keep(item)) out << item;
  for (QQuickItem* child : item->childItems()) collect(child, keep, out);
}

// The window of the walk: the application as start-up leaves it, wide, over the demo server.
struct ScannerScreen : KeyboardWindow {
  ScannerScreen() : KeyboardWindow(1280, Brightness::Light) {}

  AppRouter* router() const { return app->router(); }
  FakeWmsServer& server() { return client.server(); }

  // The item that hosts the page on top.
  QQuickItem* topPage() const {
    QList<QQuickItem*> hosts;
    collect(
        root(),
        [&](QQuickItem* i) {
          return isA(i, "PageHost") && i->property("entry").value<QObject*>() == router()->top();
        },
        hosts);
    return hosts.value(0);
  }

  // Slid in, answered and drawn.
  void rest() {
    (void)idle();
    (void)route_windows::waitForRest(*this, 250, 3000);
  }

  // Goes as the worker does: with the dashboard's tile that leads there. Tells when it cannot.
  QStringList tile(const QString& location) {
    router()->go(QStringLiteral("/"));
    rest();
    QList<QQuickItem*> tiles;
    collect(
        root(),
        [&](QQuickItem* i) {
          return i->objectName().startsWith(QLatin1String("entryTile")) &&
                 i->property("route").toString() == location && isShown(i, true);
        },
        tiles);
    if (!tiles.isEmpty()) click(tiles.first());
    if (!QTest::qWaitFor([&] { return router()->location() == location; })) {
      router()->go(location);
      rest();
      return {QStringLiteral("no dashboard tile leads to ") + location};
    }
    rest();
    return {};
  }

  // Closes what a click opened: a dialog, sheet, menu or list of choices with Esc, a page it
  // pushed with back; a page it left for another is gone to again.
  void closeWhatOpened(const QString& location, const QObject* page) {
    QQuickItem* overlay = nullptr;
    for (QQuickItem* child : window->contentItem()->childItems())
      if (child->inherits("QQuickOverlay")) overlay = child;
    const auto popupOpen = [&] {
      if (!overlay) return false;
      for (QQuickItem* item : overlay->childItems()) {
        QObject* popup = item->parent();
        if (popup && popup->inherits("QQuickPopup") && !popup->inherits("QQuickToolTip") &&
            item->isVisible())
          return true;
      }
      return false;
    };
    for (int i = 0; i < 4 && popupOpen(); ++i) {
      key(Qt::Key_Escape);
      rest();
    }
    for (int i = 0; i < 4 && router()->top() != page && !router()->top()->isClosed() &&
                    router()->location().startsWith(location);
         ++i) {
      key(Qt::Key_Escape);
      rest();
    }
    if (router()->location() != location || router()->top() != page) {
      router()->go(location);
      rest();
    }
  }

  // Scans `code` as a wedge scanner does (keys, then Enter, wherever the focus is) and tells
  // what went wrong: the code missed the page's scan field or its look-up, or reached the server
  // elsewhere.
  QStringList scan(const Stop& stop, const QString& code, const QString& after) {
    QStringList faults;
    const QString where = QStringLiteral("%1, after %2: ").arg(stop.name, after);
    QQuickItem* focus = focused();
    server().clearCallLog();
    typeKeys(code, true);
    const QRegularExpression lookup(
        QString(stop.lookup).replace(QLatin1String("%1"), QRegularExpression::escape(code)));
    const auto calls = [&] {
      QStringList out;
      for (const QString& call : server().callLog())
        out << QUrl::fromPercentEncoding(call.toUtf8());
      return out;
    };
    const auto lookedUp = [&] {
      const QStringList made = calls();
      return std::any_of(made.cbegin(), made.cend(),
                         [&](const QString& call) { return lookup.match(call).hasMatch(); });
    };
    if (!stop.lookup.isEmpty()) (void)QTest::qWaitFor(lookedUp, 3000);
    rest();
    QTest::qWait(150);

    if (!stop.field.isEmpty()) {
      // A scan that opens a record leaves its field behind.
      QQuickItem* field = present(stop.field);
      if (!field) field = named(stop.field);
      if (!field)
        faults << where + QStringLiteral("no scan field %1").arg(stop.field);
      else if (field->property("submittedCode").toString() != code)
        faults << where + QStringLiteral(
                              "%1 was not scanned into %2 (it took '%3'; the keys "
                              "went to %4)")
                              .arg(code, stop.field, field->property("submittedCode").toString(),
                                   describe(focus));
    }
    if (!stop.lookup.isEmpty() && !lookedUp())
      faults << where + QStringLiteral("no look-up of %1").arg(code);
    // A product's name, read for whatever label shows its code, may come at any time.
    const QRegularExpression productName(QStringLiteral("^GET /app/v1/products\\?"));
    for (const QString& call : calls()) {
      if (!stop.lookup.isEmpty() && lookup.match(call).hasMatch()) continue;
      const bool follows = productName.match(call).hasMatch() ||
                           std::any_of(stop.follows.cbegin(), stop.follows.cend(), [&](auto& f) {
                             return QRegularExpression(f).match(call).hasMatch();
                           });
      if (!follows) faults << where + QStringLiteral("the server got %1").arg(call);
    }
    // No field of a page that is not on screen took the code (the page's own field keeps it
    // when the scan opened a record above it).
    QQuickItem* page = topPage();
    QList<QQuickItem*> hidden;
    collect(
        root(),
        [&](QQuickItem* i) {
          return isA(i, "ScanField") && !(page && page->isAncestorOf(i)) &&
                 i->objectName() != stop.field && i->property("text").toString().contains(code);
        },
        hidden);
    for (QQuickItem* field : hidden)
      faults << where + QStringLiteral("%1 went into %2, not on screen").arg(code, describe(field));
    return faults;
  }

  // The controls of the page on top that a worker clicks: buttons, chips, tabs, switches and
  // choice boxes (not its text fields, where a click rightly puts the cursor), in the order
  // they stand.
  QList<QPointer<QQuickItem>> controls() const {
    QList<QQuickItem*> found;
    QQuickItem* page = topPage();
    if (!page) return {};
    collect(
        page,
        [&](QQuickItem* i) {
          if (!i->inherits("QQuickAbstractButton") && !i->inherits("QQuickComboBox")) return false;
          // The camera button leaves for the camera page, which the machine of the tests has
          // no camera for.
          if (i->objectName() == QLatin1String("scanFieldCamera")) return false;
          return isShown(i, true) && i->isEnabled();
        },
        found);
    QList<QPointer<QQuickItem>> out;
    for (QQuickItem* item : found) out << item;
    return out;
  }

  // The walk of one page: a scan as it comes up, then each control clicked with the mouse and a
  // scan after it.
  QStringList walk(const Stop& stop) {
    QStringList faults;
    int next = 0;
    const auto code = [&] { return stop.codes[next++ % stop.codes.size()]; };
    faults << scan(stop, code(), QStringLiteral("coming up"));
    const QString location = router()->location();
    const QObject* page = router()->top();
    const QList<QPointer<QQuickItem>> all = controls();
    for (const QPointer<QQuickItem>& control : all) {
      if (!control || !isShown(control, true) || !control->isEnabled()) continue;
      const QString what = describe(control);
      click(control);
      rest();
      closeWhatOpened(location, page);
      page = router()->top();
      faults << scan(stop, code(), QStringLiteral("a click on ") + what);
    }
    return faults;
  }
};

}  // namespace

// A day's scanning with a mouse at hand: every page that takes scans, in the order a worker's
// day takes them, scanned as it comes up and after every click on it; a scan reaches the page on
// screen and its look-up, and nothing else.
class TestScannerWalk : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void aDaysWork() {
    ScannerScreen s;
    QVERIFY(s.window);
    const QString stockLookup =
        QStringLiteral("^GET /app/v1/stock-quants\\?.*\"productCode\":\"%1\"");
    // What a look-up of the workbench reads beside the stock.
    const QStringList stockFollows = {QStringLiteral("^GET /app/v1/warehouses\\?"),
                                      QStringLiteral("^GET /app/v1/stock-lots\\?"),
                                      QStringLiteral("^GET /app/v1/stock-pickings\\?")};
    QStringList faults;

    s.router()->go(QStringLiteral("/wms"));
    s.rest();
    faults << s.walk({QStringLiteral("workbench"),
                      QStringLiteral("wmsScanWide"),
                      {QStringLiteral("SKU-3001"), QStringLiteral("SKU-3002")},
                      stockLookup,
                      stockFollows});

    s.router()->go(QStringLiteral("/"));
    s.rest();
    faults << s.scan({QStringLiteral("dashboard"), {}, {}, {}, {}},
                     QStringLiteral("RMA-20261215-009"), QStringLiteral("coming up"));

    // Notices: a scan opens the notice, whose lines take the next scans.
    faults << s.tile(QStringLiteral("/wms/asn"));
    const Stop notices{QStringLiteral("notices"),
                       QStringLiteral("asnScanField"),
                       {QStringLiteral("ASN-NONE-001"), QStringLiteral("ASN-NONE-002")},
                       QStringLiteral("^GET /app/v1/asns/by-number/%1$"),
                       {QStringLiteral("^GET /app/v1/asns(\\?.*)?$")}};
    faults << s.scan(
        {notices.name,
         notices.field,
         {},
         QStringLiteral("^GET /app/v1/asns/by-number/%1$"),
         {QStringLiteral("^GET /app/v1/asns/\\d+"), QStringLiteral("^GET /app/v1/asns(\\?.*)?$"),
          QStringLiteral("^GET /app/v1/arrival-matches")}},
        QStringLiteral("ASN-20261217-006"), QStringLiteral("coming up"));
    if (!QTest::qWaitFor(
            [&] { return s.router()->location().startsWith(QLatin1String("/wms/asn/detail/")); })) {
      faults << QStringLiteral("notices: the scanned notice did not open");
      s.router()->go(QStringLiteral("/wms/asn/detail/5006"));
    }
    s.rest();
    faults << s.walk({QStringLiteral("notice detail"),
                      QStringLiteral("asnLocateField"),
                      {QStringLiteral("SKU-3002"), QStringLiteral("SKU-4002")},
                      {},
                      {}});
    s.router()->go(QStringLiteral("/wms/asn"));
    s.rest();
    faults << s.walk(notices);

    // Returns: a scan opens the return, which takes no scans of its own.
    faults << s.tile(QStringLiteral("/wms/rma"));
    const Stop returns{QStringLiteral("returns"),
                       QStringLiteral("rmaNumberField"),
                       {QStringLiteral("RMA-NONE-001"), QStringLiteral("RMA-NONE-002")},
                       QStringLiteral("^GET /app/v1/rmas/by-number/%1$"),
                       {QStringLiteral("^GET /app/v1/rmas(\\?.*)?$")}};
    faults << s.scan(
        {returns.name,
         returns.field,
         {},
         QStringLiteral("^GET /app/v1/rmas/by-number/%1$"),
         {QStringLiteral("^GET /app/v1/rmas/\\d+"), QStringLiteral("^GET /app/v1/rmas(\\?.*)?$"),
          QStringLiteral("^GET /app/v1/stock-locations")}},
        QStringLiteral("RMA-20261215-009"), QStringLiteral("coming up"));
    if (!QTest::qWaitFor(
            [&] { return s.router()->location() == QLatin1String("/wms/rma/detail"); })) {
      faults << QStringLiteral("returns: the scanned return did not open");
      s.router()->go(QStringLiteral("/wms/rma/detail"), 9);
    }
    s.rest();
    faults << s.scan({QStringLiteral("return detail"), {}, {}, {}, {}}, QStringLiteral("SKU-1001"),
                     QStringLiteral("coming up"));
    s.router()->go(QStringLiteral("/wms/rma"));
    s.rest();
    faults << s.walk(returns);

    faults << s.tile(QStringLiteral("/wms/serial"));
    faults << s.walk({QStringLiteral("serial look-up"),
                      QStringLiteral("serialFieldWide"),
                      {QStringLiteral("SN-SPK-0001"), QStringLiteral("SN-SPK-0002")},
                      QStringLiteral("^GET /app/v1/serials/by-number/%1$"),
                      {QStringLiteral("^GET /app/v1/serials/\\d+"),
                       QStringLiteral("^GET /app/v1/serials(\\?.*)?$")}});

    faults << s.tile(QStringLiteral("/wms/count"));
    faults << s.walk({QStringLiteral("cycle counts"),
                      QStringLiteral("countScanWide"),
                      {QStringLiteral("SKU-NONE-1"), QStringLiteral("SKU-NONE-2")},
                      {},
                      {}});

    faults << s.tile(QStringLiteral("/wms/outbound"));
    faults << s.walk({QStringLiteral("outbound"),
                      QStringLiteral("outboundScanFieldWide"),
                      {QStringLiteral("OUT-20261214-002"), QStringLiteral("OUT-20261214-003")},
                      QStringLiteral("^GET /app/v1/stock-pickings/by-number/%1$"),
                      {QStringLiteral("^GET /app/v1/stock-pickings/\\d+"),
                       QStringLiteral("^GET /app/v1/stock-pickings(\\?.*)?$"),
                       QStringLiteral("^GET /app/v1/outbound-photos")}});

    faults << s.tile(QStringLiteral("/wms/loading"));
    faults << s.scan({QStringLiteral("loading lists"), {}, {}, {}, {}},
                     QStringLiteral("OUT-20261215-101"), QStringLiteral("coming up"));
    s.router()->go(QStringLiteral("/wms/loading/new"));
    s.rest();
    faults << s.walk({QStringLiteral("new loading list"),
                      QStringLiteral("loadingScanField"),
                      {QStringLiteral("OUT-NONE-101"), QStringLiteral("OUT-NONE-102")},
                      QStringLiteral("^GET /app/v1/stock-pickings/by-number/%1$"),
                      {}});

    faults << s.tile(QStringLiteral("/wms/wave"));
    faults << s.walk({QStringLiteral("waves"), {}, {QStringLiteral("WAVE-NONE-1")}, {}, {}});

    for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
  }

  // Freeze clicked with the mouse, then the next SKU scanned: the scan is a look-up, and its
  // Enter presses nothing the mouse chose.
  void freezeClickedThenNextScan() {
    ScannerScreen s;
    QVERIFY(s.window);
    s.router()->go(QStringLiteral("/wms"));
    s.rest();
    s.typeKeys(QStringLiteral("SKU-3001"), true);
    QQuickItem* freeze = nullptr;
    QTRY_VERIFY((freeze = s.shown(QStringLiteral("wmsFreezeWide"))) && freeze->isEnabled());
    s.click(freeze);
    QTRY_COMPARE(s.shown(QStringLiteral("wmsFreezeWide"))->property("text").toString(),
                 S::of().unfreezeAction());
    s.server().clearCallLog();
    s.typeKeys(QStringLiteral("SKU-3002"), true);
    QTRY_VERIFY(s.server().callLog().join('\n').contains(QLatin1String("SKU-3002")));
    s.rest();
    s.saveShot(QStringLiteral("scanner_walk_freeze_then_scan.png"));
    const QString calls = s.server().callLog().join('\n');
    QVERIFY2(!calls.contains(QLatin1String(":unfreeze")), qPrintable(calls));
    QCOMPARE(s.shown(QStringLiteral("wmsScanWide"))->property("submittedCode").toString(),
             QStringLiteral("SKU-3002"));
  }

  // The receive sheet opens with its first input, the quantity, focused; Tab goes on through
  // its inputs in the order they read.
  void receiveSheetStartsAtItsFirstInput() {
    ScannerScreen s;
    QVERIFY(s.window);
    // An announced notice: nothing of it received yet.
    s.router()->go(QStringLiteral("/wms/asn/detail/5006"));
    s.rest();
    QVERIFY(s.clickShown(QStringLiteral("asnReceiveWide")));
    QTRY_VERIFY(s.shown(QStringLiteral("asnQty0")));
    s.rest();
    const auto focusedName = [&] { return s.focused() ? s.focused()->objectName() : QString(); };
    QTRY_COMPARE(focusedName(), QStringLiteral("asnQty0"));
    s.typeKeys(QStringLiteral("3"));
    s.key(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("asnLot0"));
    s.key(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("asnExpiry0"));
    QCOMPARE(s.shown(QStringLiteral("asnQty0"))->property("text").toString(), QStringLiteral("3"));
    s.saveShot(QStringLiteral("scanner_walk_receive_sheet_1280.png"));

    // Narrowed through the wide width, the page changes its layout under the sheet, which keeps
    // the keys.
    s.window->resize(880, s.window->height());
    s.rest();
    QCOMPARE(focusedName(), QStringLiteral("asnExpiry0"));
    s.saveShot(QStringLiteral("scanner_walk_receive_sheet_880.png"));
  }
};

QTEST_MAIN(TestScannerWalk)
#include "tst_scanner_walk.moc"
