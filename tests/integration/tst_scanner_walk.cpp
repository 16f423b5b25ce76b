#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QtTest>

#include "app_router/app_router.h"
#include "l10n/s.h"
#include "support/app/keyboard_window.h"
#include "support/app/route_windows.h"
#include "support/fake_server/fake_totp.h"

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

// Whether an input that takes text shows in the item's tree.
bool holdsInput(QQuickItem* item) {
  if (!item->isVisible()) return false;
  if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) return true;
  const QList<QQuickItem*> children = item->childItems();
  return std::any_of(children.cbegin(), children.cend(), holdsInput);
}

bool opened(const QPointer<QObject>& popup) {
  return popup && popup->property("visible").toBool();
}

// The window of the walk: the application as start-up leaves it, wide, over the demo server.
struct ScannerScreen : KeyboardWindow {
  explicit ScannerScreen(int width = 1280) : KeyboardWindow(width, Brightness::Light) {}

  AppRouter* router() const { return app->router(); }
  FakeWmsServer& server() { return client.server(); }

  QQuickItem* overlay() const {
    for (QQuickItem* child : window->contentItem()->childItems())
      if (child->inherits("QQuickOverlay")) return child;
    return nullptr;
  }
  // The shown popup of the overlay that `keep` accepts, or null.
  QObject* popupShown(const std::function<bool(QObject*, QQuickItem*)>& keep) const {
    QQuickItem* layer = overlay();
    if (!layer) return nullptr;
    for (QQuickItem* item : layer->childItems()) {
      QObject* popup = item->parent();
      if (popup && popup->inherits("QQuickPopup") && item->isVisible() && keep(popup, item))
        return popup;
    }
    return nullptr;
  }
  // The question shown: a dialog that takes no text.
  QObject* question() const {
    return popupShown([](QObject* popup, QQuickItem* item) {
      return popup->inherits("QQuickDialog") && popup->property("modal").toBool() &&
             !holdsInput(item);
    });
  }
  // The list of choices or menu shown.
  QObject* list() const {
    return popupShown([](QObject* popup, QQuickItem*) {
      return !popup->property("modal").toBool() && !popup->inherits("QQuickToolTip") &&
             !popup->property("makingWay").toBool();
    });
  }

  // The calls that reached the server since the log was cleared, decoded.
  QStringList calls() {
    QStringList out;
    for (const QString& call : server().callLog()) out << QUrl::fromPercentEncoding(call.toUtf8());
    return out;
  }
  // The calls but those the look-up `lookup` leads to, `follows` and a product's name, read for
  // whatever label shows its code at any time.
  QStringList otherCalls(const QRegularExpression& lookup = {}, const QStringList& follows = {}) {
    const QRegularExpression productName(QStringLiteral("^GET /app/v1/products\\?"));
    QStringList out;
    for (const QString& call : calls()) {
      if (!lookup.pattern().isEmpty() && lookup.match(call).hasMatch()) continue;
      const bool follow = productName.match(call).hasMatch() ||
                          std::any_of(follows.cbegin(), follows.cend(), [&](auto& f) {
                            return QRegularExpression(f).match(call).hasMatch();
                          });
      if (!follow) out << call;
    }
    return out;
  }

  // Opens the cycle counts (wide) and gives back their scan field once it has the keys, or null.
  QQuickItem* openCounts() {
    router()->go(QStringLiteral("/wms/count"));
    rest();
    QQuickItem* field = nullptr;
    (void)QTest::qWaitFor([&] {
      return (field = shown(QStringLiteral("countScanWide"))) && field->hasActiveFocus();
    });
    return field && field->hasActiveFocus() ? field : nullptr;
  }

  // Tabs to the first control named `name` ("name*": whose name starts so) that is not a
  // request already decided; false when the round comes back without one.
  bool tabToOpener(const QString& name) const {
    const bool prefix = name.endsWith(QLatin1Char('*'));
    const QString stem = prefix ? name.chopped(1) : name;
    for (int i = 0; i < 120; ++i) {
      key(Qt::Key_Tab);
      QQuickItem* item = focused();
      if (!item || !(prefix ? item->objectName().startsWith(stem) : item->objectName() == stem))
        continue;
      const QVariant pending = item->property("pending");
      if (!pending.isValid() || pending.toBool()) return true;
    }
    return false;
  }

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
    // What each scan field of the window shows before the scan.
    QList<QQuickItem*> fields;
    collect(
        root(), [](QQuickItem* i) { return isA(i, "ScanField"); }, fields);
    QHash<QQuickItem*, QString> before;
    for (QQuickItem* field : fields) before.insert(field, field->property("text").toString());
    server().clearCallLog();
    typeKeys(code, true);
    const QRegularExpression lookup(
        QString(stop.lookup).replace(QLatin1String("%1"), QRegularExpression::escape(code)));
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
    for (const QString& call :
         otherCalls(stop.lookup.isEmpty() ? QRegularExpression() : lookup, stop.follows))
      faults << where + QStringLiteral("the server got %1").arg(call);
    // No field of a page that is not on screen took the code (the page's own field keeps it
    // when the scan opened a record above it).
    QQuickItem* page = topPage();
    QList<QQuickItem*> hidden;
    collect(
        root(),
        [&](QQuickItem* i) {
          const QString text = i->property("text").toString();
          return isA(i, "ScanField") && !(page && page->isAncestorOf(i)) &&
                 i->objectName() != stop.field && text.contains(code) && text != before.value(i);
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

  // A scan made while what a click opened over the page shows, when that is a question (a dialog
  // that takes no text) or a list of choices: it answers nothing and chooses nothing, the worker
  // is told that it was not used, and nothing reaches the server. Esc then closes that, and only
  // that.
  QStringList scanOverPage(const QString& where, const QString& code, const QString& location,
                           const QObject* page) {
    QString what = QStringLiteral("question");
    QPointer<QObject> popup = question();
    if (!popup) {
      popup = list();
      what = QStringLiteral("list");
    }
    if (!popup) return {};
    QStringList faults;
    app->snackBars()->clear();
    server().clearCallLog();
    typeKeys(code, true);
    rest();
    if (!opened(popup)) faults << where + QStringLiteral("the scan closed the ") + what;
    if (app->snackBars()->text() != S::of().scanNotUsed())
      faults << where + QStringLiteral(
                            "with a %1 open, the worker was not told that %2 was not "
                            "used (the snack bar says '%3')")
                            .arg(what, code, app->snackBars()->text());
    for (const QString& call : otherCalls())
      faults << where + QStringLiteral("with a %1 open, the server got %2").arg(what, call);
    if (!opened(popup)) return faults;
    key(Qt::Key_Escape);
    rest();
    if (opened(popup)) faults << where + QStringLiteral("Esc left the ") + what + " open";
    if (router()->top() != page || router()->location() != location)
      faults << where + QStringLiteral("Esc on the %1 left the page for %2")
                            .arg(what, router()->location());
    return faults;
  }

  // The walk of one page: a scan as it comes up and after a click into its scan field, then each
  // control clicked with the mouse and a scan after it (and first, where the click opened a
  // question or a list, a scan with that open).
  QStringList walk(const Stop& stop) {
    QStringList faults;
    int next = 0;
    const auto code = [&] { return stop.codes[next++ % stop.codes.size()]; };
    faults << scan(stop, code(), QStringLiteral("coming up"));
    if (QQuickItem* field = stop.field.isEmpty() ? nullptr : shown(stop.field)) {
      click(field);
      rest();
      faults << scan(stop, code(), QStringLiteral("a click into its scan field"));
    }
    const QString location = router()->location();
    const QObject* page = router()->top();
    // Found again before each click: a click that left the page (its back button) comes back to
    // the page made anew, whose controls are not those found before.
    for (int i = 0;; ++i) {
      const QList<QPointer<QQuickItem>> all = controls();
      if (i >= all.size()) break;
      const QPointer<QQuickItem> control = all.at(i);
      if (!control || !isShown(control, true) || !control->isEnabled()) continue;
      const QString what = describe(control);
      click(control);
      rest();
      faults << scanOverPage(QStringLiteral("%1, after a click on %2: ").arg(stop.name, what),
                             code(), location, page);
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

  // Every question that a page asks, opened by a click and by keys: it opens with the keys on the
  // choice that changes nothing; a scan made while it shows neither confirms nor dismisses it
  // (the worker is told that the scan was not used), and an Enter of the worker's own takes
  // that default. Nothing reaches the server.
  void questionsTakeNoScan_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("location");
    // Scanned first, where the question is about the record a scan shows.
    QTest::addColumn<QString>("record");
    // The control that asks; "name*" for the first whose name starts so.
    QTest::addColumn<QString>("opener");
    // The key that asks once Tab has reached the control; 0 for a click.
    QTest::addColumn<int>("key");
    // What comes before the question: nothing, an enrolment in multi-factor sign-in ("enrolled"),
    // or the pack sheet with a gross weight far from what its goods weigh ("pack sheet").
    QTest::addColumn<QString>("before");
    // The question's choice that changes nothing, and the one that acts.
    QTest::addColumn<QString>("keep");
    QTest::addColumn<QString>("act");
    const struct {
      const char* name;
      const char* location;
      const char* record;
      const char* opener;
      const char* before;
      const char* keep;
      const char* act;
    } questions[] = {
        {"cancel a picking", "/wms/outbound", "OUT-20261214-003", "outboundCancelButton", "",
         "confirmCancel", "confirmAccept"},
        {"run a wave", "/wms/wave/detail/%wave", "", "waveRunWide", "", "confirmCancel",
         "confirmAccept"},
        {"cancel a wave", "/wms/wave/detail/%wave", "", "waveCancelWide", "", "confirmCancel",
         "confirmAccept"},
        {"mark a loading list loaded", "/wms/loading/detail/3301", "", "loadingMarkLoadedButton",
         "", "confirmCancel", "confirmAccept"},
        {"sign out", "/profile", "", "logoutRow", "", "confirmCancel", "confirmAccept"},
        {"disable multi-factor sign-in", "/profile/mfa", "", "mfaDisableButton", "enrolled",
         "confirmCancel", "confirmAccept"},
        {"pack a weight out of tolerance", "/wms/outbound", "OUT-20261214-005", "packConfirm",
         "pack sheet", "packWeightCancel", "packWeightConfirm"},
    };
    for (const auto& q : questions) {
      QTest::addRow("%s, by a click", q.name)
          << 1280 << q.location << q.record << q.opener << 0 << q.before << q.keep << q.act;
      QTest::addRow("%s, by keys", q.name) << 1280 << q.location << q.record << q.opener
                                           << int(Qt::Key_Return) << q.before << q.keep << q.act;
    }
    // A long press on a card asks it; its key is the menu key.
    QTest::addRow("cancel an approval, by keys") << 420 << "/approval"
                                                 << ""
                                                 << "approvalCard*" << int(Qt::Key_Menu) << ""
                                                 << "confirmCancel"
                                                 << "confirmAccept";
  }
  void questionsTakeNoScan() {
    QFETCH(int, width);
    QFETCH(QString, location);
    QFETCH(QString, record);
    QFETCH(QString, opener);
    QFETCH(int, key);
    QFETCH(QString, before);
    QFETCH(QString, keep);
    QFETCH(QString, act);
    ScannerScreen s(width);
    QVERIFY(s.window);
    const QJsonArray waves = s.server().store().all(QStringLiteral("waves"));
    if (!waves.isEmpty())
      location.replace(QStringLiteral("%wave"), waves.first().toObject().value("id").toString());
    s.router()->go(location);
    s.rest();
    if (!record.isEmpty()) {
      s.typeKeys(record, true);
      s.rest();
    }
    if (before == QLatin1String("enrolled")) {
      // Enrolled with the code of the address the page shows, as an authenticator app would.
      QVERIFY(s.clickShown(QStringLiteral("mfaStartEnroll"), true));
      QQuickItem* address = nullptr;
      QTRY_VERIFY((address = s.shown(QStringLiteral("mfaOtpAuthUrl"))));
      const QByteArray secret = fake_totp::fromBase32(
          QUrlQuery(QUrl(address->property("text").toString())).queryItemValue("secret"));
      QVERIFY(s.typeInto(QStringLiteral("mfaCodeField"),
                         fake_totp::code(secret, QDateTime::currentSecsSinceEpoch()), true));
      QTRY_VERIFY(s.shown(QStringLiteral("mfaDisableButton")));
      s.rest();
    } else if (before == QLatin1String("pack sheet")) {
      QVERIFY(s.clickShown(QStringLiteral("outboundPackButton"), true));
      QTRY_VERIFY(s.present(QStringLiteral("packWeight")));
      s.rest();
      QVERIFY(s.typeInto(QStringLiteral("packWeight"), QStringLiteral("99999")));
    }
    if (key == 0) {
      QVERIFY(s.clickShown(opener, true));
    } else {
      QVERIFY2(s.tabToOpener(opener), qPrintable(opener));
      s.key(Qt::Key(key));
    }
    QQuickItem* cancel = nullptr;
    QTRY_VERIFY((cancel = s.shown(keep)));
    s.rest();
    const QObject* page = s.router()->top();
    QTRY_COMPARE(s.focused(), cancel);

    s.app->snackBars()->clear();
    s.server().clearCallLog();
    s.typeKeys(QStringLiteral("SKU-3001"), true);
    s.rest();
    QVERIFY2(s.shown(act), "the scan answered the question");
    QCOMPARE(s.app->snackBars()->text(), S::of().scanNotUsed());
    QCOMPARE(s.focused(), cancel);

    s.key(Qt::Key_Return);
    QTRY_VERIFY(!s.present(act));
    s.rest();
    QCOMPARE(s.router()->top(), page);
    QCOMPARE(s.otherCalls(), QStringList());
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
  }

  // Esc closes the topmost thing the worker sees and only it: a list of choices opened by the
  // mouse over a page or over a sheet, and a camera page opened from a dialog. The page, sheet
  // or dialog under it stays with what was typed, and the next scan goes where it went before.
  void escClosesTheTopmostOnly_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("plan list over cycle counts") << "plan list";
    QTest::newRow("disposition list over a return") << "disposition list";
    QTest::newRow("location list over the putaway sheet") << "location list";
    QTest::newRow("camera page over the add-picking dialog") << "camera page";
  }
  void escClosesTheTopmostOnly() {
    QFETCH(QString, what);
    ScannerScreen s;
    QVERIFY(s.window);
    QQuickItem* underneath = nullptr;
    // Where the next scan goes once Esc has closed the list or page, and its look-up.
    QString field;
    QString lookup;
    if (what == QLatin1String("plan list")) {
      s.router()->go(QStringLiteral("/wms/count"));
      s.rest();
      QVERIFY(s.clickShown(QStringLiteral("countPlan"), true));
      field = QStringLiteral("countScanWide");
    } else if (what == QLatin1String("disposition list")) {
      // A return being received, which offers settling on a tab of its own.
      const std::optional<QJsonObject> rma = s.server().store().findBy(
          QStringLiteral("rmas"), QStringLiteral("rmaNumber"), QStringLiteral("RMA-20261215-002"));
      QVERIFY(rma);
      s.router()->go(QStringLiteral("/wms/rma/detail"), rma->value("id").toString());
      QQuickItem* tab = nullptr;
      QTRY_VERIFY((tab = s.shownText(S::of().rmaSettle())));
      s.rest();
      s.click(tab);
      s.rest();
      QTRY_VERIFY(s.reveal(QStringLiteral("rmaDisposition0")));
      s.rest();
      QVERIFY(s.clickShown(QStringLiteral("rmaDisposition0"), true));
    } else if (what == QLatin1String("location list")) {
      const std::optional<QJsonObject> notice = s.server().store().findBy(
          QStringLiteral("asns"), QStringLiteral("asnNumber"), QStringLiteral("ASN-20261215-004"));
      QVERIFY(notice);
      s.router()->go(QStringLiteral("/wms/asn/detail/") + notice->value("id").toString());
      s.rest();
      QVERIFY(s.clickShown(QStringLiteral("asnPutawayWide"), true));
      QQuickItem* box = nullptr;
      QTRY_VERIFY((box = s.present(QStringLiteral("asnLocation0"))) &&
                  box->property("count").toInt() > 0);
      s.rest();
      QVERIFY(s.typeInto(QStringLiteral("asnQty0"), QStringLiteral("1")));
      underneath = s.present(QStringLiteral("asnQty0"));
      QVERIFY(s.clickShown(QStringLiteral("asnLocation0"), true));
    } else {
      s.router()->go(QStringLiteral("/wms/loading/detail/3301"));
      s.rest();
      QVERIFY(s.clickShown(QStringLiteral("loadingAddLinesButton"), true));
      QQuickItem* dialogField = nullptr;
      QTRY_VERIFY((dialogField = s.shown(QStringLiteral("addPickingScan"))));
      s.rest();
      QQuickItem* camera = nullptr;
      for (QQuickItem* child : dialogField->childItems())
        if (child->objectName() == QLatin1String("scanFieldCamera")) camera = child;
      QVERIFY(camera);
      s.click(camera);
      QTRY_COMPARE(s.router()->top()->name(), QStringLiteral("scan"));
      s.rest();
      field = QStringLiteral("addPickingScan");
      lookup = QStringLiteral("GET /app/v1/stock-pickings/by-number/OUT-20261215-103");
    }
    s.rest();
    const bool page = what == QLatin1String("camera page");
    if (!page) QTRY_VERIFY2(s.list(), "no list opened");
    const QString location = s.router()->location();
    const int depth = s.router()->rootStack()->depth();

    s.key(Qt::Key_Escape);
    s.rest();
    if (page) {
      QTRY_VERIFY(s.router()->top()->name() != QLatin1String("scan"));
      QVERIFY2(s.shown(field), "the dialog under the camera page did not come back");
    } else {
      QVERIFY2(!s.list(), "Esc left the list open");
      QCOMPARE(s.router()->location(), location);
      QCOMPARE(s.router()->rootStack()->depth(), depth);
    }
    if (underneath) {
      QVERIFY2(s.present(QStringLiteral("asnSheetSubmit")), "Esc closed the sheet under the list");
      QCOMPARE(underneath->property("text").toString(), QStringLiteral("1"));
      QTRY_COMPARE(s.focused(), underneath);
    }
    if (!field.isEmpty()) {
      s.server().clearCallLog();
      s.typeKeys(QStringLiteral("OUT-20261215-103"), true);
      QTRY_COMPARE(s.present(field)->property("submittedCode").toString(),
                   QStringLiteral("OUT-20261215-103"));
      if (!lookup.isEmpty()) QTRY_VERIFY(s.calls().contains(lookup));
      s.rest();
      QCOMPARE(s.otherCalls(QRegularExpression(QRegularExpression::escape(lookup)),
                            {QStringLiteral("^GET /app/v1/stock-pickings/\\d+")}),
               QStringList());
    }
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
  }

  // A list opened by the mouse takes the keys while it is open: Down and Enter choose from it
  // (not the scan field under it), and the scan field has the keys back once it has closed.
  void aListOpenedByTheMouseTakesTheKeys() {
    ScannerScreen s;
    QVERIFY(s.window);
    QQuickItem* field = s.openCounts();
    QVERIFY(field);
    QQuickItem* box = s.shown(QStringLiteral("countPlan"));
    QVERIFY(box && box->property("count").toInt() > 1);
    const int chosen = box->property("currentIndex").toInt();
    s.click(box);
    QTRY_VERIFY(s.list());
    s.rest();
    s.key(Qt::Key_Down);
    s.key(Qt::Key_Return);
    QTRY_VERIFY(!s.list());
    QTRY_VERIFY(box->property("currentIndex").toInt() != chosen);
    s.rest();
    QTRY_VERIFY(field->hasActiveFocus());
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
  }

  // A posting sent by keys to a server that holds its answer back, on every kind of page that
  // posts: the page shows that it is on its way, and the keys are back in its scan field as soon
  // as it was sent, so the next scan is the page's look-up (not glued onto a number, not lost on
  // the button that was pressed); a page without a scan field takes the scan nowhere. Nothing
  // else reaches the server.
  void scanWhileAPostingIsOnItsWay_data() {
    QTest::addColumn<QString>("location");
    // Scanned first: the record the posting is about.
    QTest::addColumn<QString>("record");
    // The control pressed by keys (Tab, then Enter); empty where the record's scan moves the
    // keys on to a number, which is typed and entered.
    QTest::addColumn<QString>("opener");
    // Whether the control asks first, and the worker answers yes by keys.
    QTest::addColumn<bool>("asks");
    // The calls held back (a path's start) and the posting's call.
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("posted");
    // The scan made meanwhile, the page's scan field (empty for none) and its look-up.
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("lookup");
    QTest::newRow("a count") << "/wms/count"
                             << "SKU-1001"
                             << "" << false << "/app/v1/cycle-count-tasks"
                             << "POST /app/v1/cycle-count-tasks/9201:submit-count"
                             << "SKU-1002"
                             << "countScanWide"
                             << "";
    QTest::newRow("a picking step")
        << "/wms/outbound"
        << "OUT-20261214-002"
        << "outboundPickButton" << false << "/app/v1/stock-pickings/3002:"
        << "POST /app/v1/stock-pickings/3002:pick"
        << "OUT-20261214-003"
        << "outboundScanFieldWide"
        << "^GET /app/v1/stock-pickings/by-number/OUT-20261214-003$";
    QTest::newRow("a freeze") << "/wms"
                              << "SKU-3001"
                              << "wmsFreezeWide" << false << "/app/v1/stock-quants/"
                              << "POST /app/v1/stock-quants/%quant:freeze"
                              << "SKU-3002"
                              << "wmsScanWide"
                              << "^GET /app/v1/stock-quants\\?.*\"productCode\":\"SKU-3002\"";
    QTest::newRow("a wave run") << "/wms/wave/detail/%wave"
                                << ""
                                << "waveRunWide" << true << "/app/v1/waves/%wave:"
                                << "POST /app/v1/waves/%wave:run"
                                << "SKU-3001"
                                << ""
                                << "";
  }
  void scanWhileAPostingIsOnItsWay() {
    QFETCH(QString, location);
    QFETCH(QString, record);
    QFETCH(QString, opener);
    QFETCH(bool, asks);
    QFETCH(QString, held);
    QFETCH(QString, posted);
    QFETCH(QString, next);
    QFETCH(QString, field);
    QFETCH(QString, lookup);
    ScannerScreen s;
    QVERIFY(s.window);
    const QJsonArray waves = s.server().store().all(QStringLiteral("waves"));
    if (!waves.isEmpty()) {
      const QString wave = waves.first().toObject().value("id").toString();
      location.replace(QStringLiteral("%wave"), wave);
      held.replace(QStringLiteral("%wave"), wave);
      posted.replace(QStringLiteral("%wave"), wave);
    }
    s.router()->go(location);
    s.rest();
    QQuickItem* scanField = field.isEmpty() ? nullptr : s.shown(field);
    if (!field.isEmpty()) QTRY_VERIFY((scanField = s.shown(field)) && scanField->hasActiveFocus());
    if (!record.isEmpty()) {
      s.typeKeys(record, true);
      s.rest();
    }
    s.holdAnswers(held, 20000);
    s.server().clearCallLog();
    QQuickItem* quantity = nullptr;
    if (opener.isEmpty()) {
      QTRY_VERIFY((quantity = s.focused()) && quantity != scanField);
      s.typeKeys(QStringLiteral("41"), true);
    } else {
      QVERIFY2(s.tabToOpener(opener), qPrintable(opener));
      s.key(Qt::Key_Return);
      if (asks) {
        QTRY_VERIFY(s.shown(QStringLiteral("confirmCancel")));
        s.rest();
        QVERIFY(s.tabToOpener(QStringLiteral("confirmAccept")));
        s.key(Qt::Key_Return);
      }
    }
    // "%quant" stands for the id of the stock that the record shows.
    QStringList parts = posted.split(QStringLiteral("%quant"));
    for (QString& part : parts) part = QRegularExpression::escape(part);
    const QRegularExpression postedCall(QLatin1Char('^') + parts.join(QLatin1String("\\d+")) +
                                        QLatin1Char('$'));
    const auto postings = [&] {
      const QStringList made = s.calls();
      return std::count_if(made.cbegin(), made.cend(),
                           [&](const QString& call) { return postedCall.match(call).hasMatch(); });
    };
    QTRY_COMPARE(postings(), 1);
    QTRY_VERIFY2(s.shown(QStringLiteral("pagePosting")), "nothing shows that the posting is sent");
    if (scanField) {
      QTRY_VERIFY2(scanField->hasActiveFocus(),
                   qPrintable(QStringLiteral("the keys stayed on ") + describe(s.focused())));
      // Whatever it shows is selected, so the next scan replaces it.
      QCOMPARE(scanField->property("selectedText").toString(),
               scanField->property("text").toString());
    }

    s.server().clearCallLog();
    s.app->snackBars()->clear();
    s.typeKeys(next, true);
    if (scanField) QTRY_COMPARE(scanField->property("submittedCode").toString(), next);
    if (!lookup.isEmpty()) {
      const QRegularExpression lookedUp(lookup);
      const auto looksUp = [&] {
        const QStringList made = s.calls();
        return std::any_of(made.cbegin(), made.cend(),
                           [&](const QString& call) { return lookedUp.match(call).hasMatch(); });
      };
      QTRY_VERIFY2(looksUp(), qPrintable(s.calls().join(QLatin1Char('\n'))));
    }
    QTest::qWait(200);
    QVERIFY2(s.shown(QStringLiteral("pagePosting")), "the posting was no longer on its way");
    if (quantity) QVERIFY(!quantity->property("text").toString().contains(next));
    QVERIFY2(!s.question(), "the scan opened a question");
    QCOMPARE(s.otherCalls(lookup.isEmpty() ? QRegularExpression() : QRegularExpression(lookup),
                          {QStringLiteral("^GET /app/v1/stock-pickings/\\d+"),
                           QStringLiteral("^GET /app/v1/outbound-photos"),
                           QStringLiteral("^GET /app/v1/warehouses\\?"),
                           QStringLiteral("^GET /app/v1/stock-lots\\?"),
                           QStringLiteral("^GET /app/v1/stock-pickings\\?")}),
             QStringList());
    s.server().clearFaults();
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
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
    // The QC choice beside the quantity comes next, by its two segments.
    s.key(Qt::Key_Tab);
    s.key(Qt::Key_Tab);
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
