#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

#include "core/widgets/snack_bar_queue.h"
#include "l10n/s.h"
#include "support/app/scanner_screen.h"
#include "support/scan/wedge_scan.h"

using namespace scanner_walk;

namespace {

// Where a scan made there must go.
enum class Goes {
  // The page's scan field takes it as its next look-up.
  LookUp,
  // The field that holds the keys takes codes: the scan replaces its text.
  Replaces,
  // Nothing takes it, and the worker is told that something is open over the page.
  NotUsed,
  // Nothing takes it, and the worker is told that the page has no field for a code.
  NoField,
};

// A place where the keys may be when a worker scans: a field that opens focused or keeps the
// focus, a control that keeps or receives the keys, a sheet whose posting waits for the server.
struct Place {
  const char* name;
  int width;
  // Scanned there; typed there as a person too, where the keys are in a field of text.
  const char* code;
  // Brings the keys there; empty when it did, else what went wrong.
  std::function<QString(ScannerScreen&)> reach;
  Goes goes;
  // The field that takes the code (look-up or replaced), and the pattern of its look-up's call,
  // "%1" standing for the code (empty: the look-up stays in the client).
  const char* field;
  const char* lookup;
  // Calls that the look-up may lead to.
  QStringList follows;
};

bool waitFor(const std::function<bool()>& done) {
  return QTest::qWaitFor(done, kWaitMs);
}

// The field of that name once it shows with the keys; empty when it does.
QString keysIn(ScannerScreen& s, const char* name) {
  QQuickItem* field = nullptr;
  if (!waitFor([&] { return (field = s.present(QLatin1String(name))) && field->hasActiveFocus(); }))
    return QStringLiteral("the keys never reached %1 (they are on %2)")
        .arg(QLatin1String(name), describe(s.focused()));
  s.rest();
  return {};
}

QString clicked(ScannerScreen& s, const char* name) {
  return s.clickShown(QLatin1String(name), true) ? QString()
                                                 : QStringLiteral("no %1 to click").arg(name);
}

QString went(ScannerScreen& s, const QString& location) {
  s.router()->go(location);
  s.rest();
  return {};
}

// A record scanned into the page's field, once the field has the keys.
QString scanned(ScannerScreen& s, const char* field, const char* code) {
  if (QString fault = keysIn(s, field); !fault.isEmpty()) return fault;
  s.scanKeys(QLatin1String(code));
  s.rest();
  return {};
}

const QStringList kStockFollows = {QStringLiteral("^GET /app/v1/warehouses\\?"),
                                   QStringLiteral("^GET /app/v1/stock-lots\\?"),
                                   QStringLiteral("^GET /app/v1/stock-pickings\\?")};
const char* const kStockLookup = "^GET /app/v1/stock-quants\\?.*\"productCode\":\"%1\"";

// A product's numeric barcode: any field of numbers takes it.
const char* const kBarcode = "6901234567892";

const QList<Place>& places() {
  static const QList<Place> all = {
      {"approval comment, wide",
       1280,
       kBarcode,
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/approval"));
         if (QString f = clicked(s, "approvalApproveButton"); !f.isEmpty()) return f;
         return keysIn(s, "approvalCommentField");
       },
       Goes::NotUsed,
       "",
       "",
       {}},
      {"approval comment, narrow",
       420,
       "SKU-3001",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/approval"));
         if (QString f = clicked(s, "approvalApproveButton"); !f.isEmpty()) return f;
         return keysIn(s, "approvalCommentField");
       },
       Goes::NotUsed,
       "",
       "",
       {}},
      {"loading hand-over receiver",
       1280,
       "OUT-20261214-003",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms/loading/detail/3302"));
         if (QString f = clicked(s, "loadingHandoverButton"); !f.isEmpty()) return f;
         return keysIn(s, "handoverReceiver");
       },
       Goes::NotUsed,
       "",
       "",
       {}},
      {"profile nickname",
       1280,
       "SKU-3001",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/profile"));
         if (QString f = clicked(s, "editInfoButton"); !f.isEmpty()) return f;
         return keysIn(s, "nicknameField");
       },
       Goes::NotUsed,
       "",
       "",
       {}},
      {"stocktake difference",
       1280,
       kBarcode,
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms"));
         if (QString f = scanned(s, "wmsScanWide", "SKU-3001"); !f.isEmpty()) return f;
         if (QString f = clicked(s, "wmsStocktakeWide"); !f.isEmpty()) return f;
         return keysIn(s, "stocktakeDialogDiff");
       },
       Goes::NotUsed,
       "",
       "",
       {}},
      {"count quantity",
       1280,
       kBarcode,
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms/count"));
         if (QString f = scanned(s, "countScanWide", "SKU-1001"); !f.isEmpty()) return f;
         return keysIn(s, "countPanelQty");
       },
       Goes::LookUp,
       "countScanWide",
       "",
       {}},
      {"count plan chosen by keys with a count open",
       1280,
       "SKU-1002",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms/count"));
         if (QString f = scanned(s, "countScanWide", "SKU-1001"); !f.isEmpty()) return f;
         if (QString f = keysIn(s, "countPanelQty"); !f.isEmpty()) return f;
         if (QString f = clicked(s, "countPlan"); !f.isEmpty()) return f;
         if (!waitFor([&] { return s.list() != nullptr; })) return QStringLiteral("no plan list");
         s.rest();
         s.key(Qt::Key_Down);
         s.key(Qt::Key_Return);
         if (!waitFor([&] { return !s.list(); })) return QStringLiteral("the plan list stayed");
         s.rest();
         return QString();
       },
       Goes::LookUp,
       "countScanWide",
       "",
       {}},
      {"pack sheet box number",
       1280,
       "BOX-7781",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms/outbound"));
         if (QString f = scanned(s, "outboundScanFieldWide", "OUT-20261214-005"); !f.isEmpty())
           return f;
         if (QString f = clicked(s, "outboundPackButton"); !f.isEmpty()) return f;
         QQuickItem* box = nullptr;
         if (!waitFor([&] { return (box = s.present(QStringLiteral("packBoxNo"))) != nullptr; }))
           return QStringLiteral("no box number");
         s.rest();
         // Into the box number, with the cursor after the number it suggests.
         s.click(box);
         s.rest();
         box->setProperty("cursorPosition", box->property("text").toString().size());
         return box->hasActiveFocus() ? QString() : QStringLiteral("the box number has no keys");
       },
       Goes::Replaces,
       "packBoxNo",
       "",
       {}},
      {"add-picking code after its camera",
       1280,
       "OUT-20261215-202",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms/loading/detail/3301"));
         if (QString f = clicked(s, "loadingAddLinesButton"); !f.isEmpty()) return f;
         if (QString f = keysIn(s, "addPickingScan"); !f.isEmpty()) return f;
         // A code typed by hand first, then the camera opened and left with Esc.
         typeAsPerson(s.window, QStringLiteral("OUT-20261214-003"));
         QQuickItem* camera = nullptr;
         for (QQuickItem* child : s.shown(QStringLiteral("addPickingScan"))->childItems())
           if (child->objectName() == QLatin1String("scanFieldCamera")) camera = child;
         if (!camera) return QStringLiteral("no camera button");
         s.click(camera);
         if (!waitFor([&] { return s.router()->top()->name() == QLatin1String("scan"); }))
           return QStringLiteral("the camera page did not open");
         s.rest();
         s.key(Qt::Key_Escape);
         return keysIn(s, "addPickingScan");
       },
       Goes::Replaces,
       "addPickingScan",
       "^GET /app/v1/stock-pickings/by-number/%1$",
       {}},
      {"scan field after a double-click", 1280, "SKU-3002",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms"));
         if (QString f = scanned(s, "wmsScanWide", "SKU-3001"); !f.isEmpty()) return f;
         QQuickItem* field = s.shown(QStringLiteral("wmsScanWide"));
         QTest::mouseDClick(s.window, Qt::LeftButton, {},
                            field->mapToScene(QPointF(60, field->height() / 2)).toPoint());
         s.rest();
         return field->hasActiveFocus() ? QString() : QStringLiteral("the field has no keys");
       },
       Goes::LookUp, "wmsScanWide", kStockLookup, kStockFollows},
      {"rail's current destination", 1280, "SKU-3002",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms"));
         if (QString f = keysIn(s, "wmsScanWide"); !f.isEmpty()) return f;
         QList<QQuickItem*> current;
         collect(
             s.root(),
             [&](QQuickItem* i) {
               return i->objectName().startsWith(QLatin1String("railDestination")) &&
                      i->property("selected").toBool() && s.isShown(i, true);
             },
             current);
         if (current.isEmpty()) return QStringLiteral("no current rail destination");
         s.click(current.first());
         s.rest();
         return QString();
       },
       Goes::LookUp, "wmsScanWide", kStockLookup, kStockFollows},
      {"task's next button after a claim",
       1280,
       "SKU-3001",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms/tasks"));
         if (QString f = clicked(s, "tableAction"); !f.isEmpty()) return f;
         s.rest();
         (void)s.settled({});
         return QString();
       },
       Goes::NoField,
       "",
       "",
       {}},
      {"task's next button after a claim, narrow",
       420,
       "SKU-3001",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms/tasks"));
         if (QString f = clicked(s, "taskAction"); !f.isEmpty()) return f;
         s.rest();
         (void)s.settled({});
         return QString();
       },
       Goes::NoField,
       "",
       "",
       {}},
      {"return target chosen by the mouse",
       1280,
       "STAGE-OUT-1",
       [](ScannerScreen& s) {
         const std::optional<QJsonObject> rma =
             s.server().store().findBy(QStringLiteral("rmas"), QStringLiteral("rmaNumber"),
                                       QStringLiteral("RMA-20261215-002"));
         if (!rma) return QStringLiteral("no return RMA-20261215-002");
         s.router()->go(QStringLiteral("/wms/rma/detail"), rma->value("id").toString());
         QQuickItem* tab = nullptr;
         if (!waitFor([&] { return (tab = s.shownText(S::of().rmaSettle())) != nullptr; }))
           return QStringLiteral("no settle tab");
         s.rest();
         s.click(tab);
         s.rest();
         if (!waitFor([&] { return s.reveal(QStringLiteral("rmaTarget0")) != nullptr; }))
           return QStringLiteral("no target box");
         s.rest();
         if (QString f = clicked(s, "rmaTarget0"); !f.isEmpty()) return f;
         if (!waitFor([&] { return s.list() != nullptr; })) return QStringLiteral("no target list");
         s.rest();
         // The second location, chosen with the mouse.
         QList<QQuickItem*> rows;
         collect(
             s.root(),
             [&](QQuickItem* i) {
               return i->inherits("QQuickItemDelegate") && s.isShown(i, true) &&
                      s.overlay()->isAncestorOf(i);
             },
             rows);
         if (rows.size() < 2) return QStringLiteral("too few target locations");
         s.click(rows.at(1));
         if (!waitFor([&] { return !s.list(); })) return QStringLiteral("the list stayed");
         s.rest();
         return QString();
       },
       Goes::NoField,
       "",
       "",
       {}},
      {"receipt held by a silent server",
       1280,
       "SKU-4002",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms/asn/detail/5006"));
         if (QString f = clicked(s, "asnReceiveWide"); !f.isEmpty()) return f;
         if (QString f = keysIn(s, "asnQty0"); !f.isEmpty()) return f;
         typeAsPerson(s.window, QStringLiteral("3"));
         s.holdAnswers(QStringLiteral("/app/v1/asns/5006/receive"), kWaitMs * 2);
         if (QString f = clicked(s, "asnSheetSubmit"); !f.isEmpty()) return f;
         // Once the server has the receipt, so that only what the scan makes is counted after.
         if (!waitFor([&] {
               return s.calls().contains(QStringLiteral("POST /app/v1/asns/5006/receive"));
             }))
           return QStringLiteral("the receipt was not sent");
         return QString();
       },
       Goes::NotUsed,
       "",
       "",
       {}},
  };
  return all;
}

// The ways a scanner's keys come that each place is scanned with: evenly, with one key late in
// the middle of the code, and with the Enter late.
const QList<std::pair<const char*, KeySpeed::Shape>>& shapes() {
  static const QList<std::pair<const char*, KeySpeed::Shape>> all = {
      {"even", KeySpeed::Shape{KeySpeed::kScannerGapMs}},
      {"a late key", KeySpeed::Shape{KeySpeed::kScannerGapMs, {4}, 90}},
      {"a late Enter", KeySpeed::Shape{KeySpeed::kScannerGapMs, {}, 0, 120}},
  };
  return all;
}

// A field of several codes, or of one code scanned off a label, in a sheet or dialog over a
// page: it takes scan after scan.
struct CodeField {
  const char* name;
  std::function<QString(ScannerScreen&)> reach;
  const char* field;
  // Each scan is added after those before (else it replaces the text).
  bool list;
};

QString intoField(ScannerScreen& s, const char* name) {
  QQuickItem* field = nullptr;
  if (!waitFor([&] { return (field = s.present(QLatin1String(name))) != nullptr; }))
    return QStringLiteral("no %1").arg(name);
  s.rest();
  s.click(field);
  s.rest();
  return keysIn(s, name);
}

const QList<CodeField>& codeFields() {
  static const QList<CodeField> all = {
      {"serial capture",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms/outbound"));
         if (QString f = scanned(s, "outboundScanFieldWide", "OUT-20261214-005"); !f.isEmpty())
           return f;
         if (QString f = clicked(s, "outboundCaptureSnButton"); !f.isEmpty()) return f;
         return keysIn(s, "captureSnText");
       },
       "captureSnText", true},
      {"receive sheet serial numbers",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms/asn/detail/5006"));
         if (QString f = clicked(s, "asnReceiveWide"); !f.isEmpty()) return f;
         return intoField(s, "asnSerials0");
       },
       "asnSerials0", true},
      {"receive sheet lot",
       [](ScannerScreen& s) {
         went(s, QStringLiteral("/wms/asn/detail/5006"));
         if (QString f = clicked(s, "asnReceiveWide"); !f.isEmpty()) return f;
         return intoField(s, "asnLot0");
       },
       "asnLot0", false},
  };
  return all;
}

}  // namespace

Q_DECLARE_METATYPE(KeySpeed::Shape)

// A scan is known by its speed wherever the keys are: in a field that opens focused or keeps the
// focus, on a control that keeps or receives them, while a sheet's posting waits. It reaches the
// page's look-up, replaces the text of a field that takes codes, or is told unused; it never stays
// in a comment, a name or a number, never chooses and presses nothing, and no other call reaches
// the server. The same text typed there at a person's speed arrives as typed.
class TestScanAnywhere : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void aScanGoesOnlyWhereACodeBelongs_data() {
    QTest::addColumn<int>("place");
    QTest::addColumn<KeySpeed::Shape>("shape");
    for (int i = 0; i < places().size(); ++i)
      for (const auto& [name, shape] : shapes())
        QTest::addRow("%s, %s", places().at(i).name, name) << i << shape;
  }
  void aScanGoesOnlyWhereACodeBelongs() {
    QFETCH(int, place);
    QFETCH(KeySpeed::Shape, shape);
    const Place& p = places().at(place);
    ScannerScreen s(p.width);
    QVERIFY(s.window);
    const QString reached = p.reach(s);
    QVERIFY2(reached.isEmpty(), qPrintable(reached));
    const QString code = QLatin1String(p.code);
    const QPointer<QQuickItem> holder = s.focused();
    QVERIFY(holder);
    const bool inText = holder->inherits("QQuickTextInput") || holder->inherits("QQuickTextEdit");
    const QString before = holder->property("text").toString();
    // What every box of choices shows before.
    QList<QQuickItem*> boxes;
    collect(
        s.root(), [](QQuickItem* i) { return i->inherits("QQuickComboBox"); }, boxes);
    QList<QPair<QPointer<QQuickItem>, int>> chosen;
    for (QQuickItem* box : boxes) chosen.append({box, box->property("currentIndex").toInt()});

    // A person's typing arrives as typed, then the field is put back.
    if (inText) {
      typeAsPerson(s.window, code);
      QVERIFY2(holder->property("text").toString().contains(code),
               qPrintable(holder->property("text").toString()));
      DemoAppWindow::edit(holder, before);
      holder->setProperty("cursorPosition", before.size());
    }

    s.server().clearCallLog();
    s.app->snackBars()->clear();
    KeySpeed::play(s.window, KeySpeed::keysOf(code, shape, Qt::Key_Return));
    QVERIFY(KeySpeed::handedOn(s.window));
    const QString lookupPattern = QLatin1String(p.lookup);
    const QRegularExpression lookup(
        QString(lookupPattern).replace(QLatin1String("%1"), QRegularExpression::escape(code)));
    const auto lookedUp = [&] {
      const QStringList made = s.calls();
      return std::any_of(made.cbegin(), made.cend(),
                         [&](const QString& call) { return lookup.match(call).hasMatch(); });
    };
    if (!lookupPattern.isEmpty()) QVERIFY2(waitFor(lookedUp), qPrintable(s.calls().join('\n')));
    s.rest();

    QQuickItem* field = *p.field ? s.present(QLatin1String(p.field)) : nullptr;
    switch (p.goes) {
      case Goes::LookUp:
        QVERIFY(field);
        QTRY_COMPARE_WITH_TIMEOUT(field->property("submittedCode").toString(), code, kWaitMs);
        break;
      case Goes::Replaces:
        QVERIFY(field);
        QCOMPARE(field, holder.data());
        QCOMPARE(field->property("text").toString(), code);
        break;
      case Goes::NotUsed:
      case Goes::NoField:
        QCOMPARE(s.app->snackBars()->text(),
                 p.goes == Goes::NotUsed ? S::of().scanNotUsed() : S::of().scanNotUsedNoField());
        QVERIFY2(holder && holder->isVisible(), "what held the keys went away");
        QCOMPARE(s.focused(), holder.data());
        break;
    }
    if (inText && holder && holder != field) QCOMPARE(holder->property("text").toString(), before);
    for (const auto& [box, index] : chosen)
      if (box) QCOMPARE(box->property("currentIndex").toInt(), index);
    QCOMPARE(s.otherCalls(lookupPattern.isEmpty() ? QRegularExpression() : lookup, p.follows),
             QStringList());
    s.server().clearFaults();
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
  }

  // Scan after scan into a field of serial numbers adds each after those before, one blank
  // between; into the lot it replaces the text. The scans' Enter confirms nothing: the sheet or
  // dialog stays open, and nothing reaches the server.
  void aCodeFieldTakesScanAfterScan_data() {
    QTest::addColumn<int>("place");
    for (int i = 0; i < codeFields().size(); ++i) QTest::newRow(codeFields().at(i).name) << i;
  }
  void aCodeFieldTakesScanAfterScan() {
    QFETCH(int, place);
    const CodeField& p = codeFields().at(place);
    ScannerScreen s(1280);
    QVERIFY(s.window);
    const QString reached = p.reach(s);
    QVERIFY2(reached.isEmpty(), qPrintable(reached));
    QPointer<QQuickItem> field = s.present(QLatin1String(p.field));
    QVERIFY(field);
    s.server().clearCallLog();
    s.app->snackBars()->clear();
    const QStringList codes = {QStringLiteral("SN-7001"), QStringLiteral("SN-7002"),
                               QStringLiteral("SN-7003")};
    for (int i = 0; i < codes.size(); ++i) {
      KeySpeed::play(s.window, KeySpeed::keysOf(codes[i], shapes().at(i).second, Qt::Key_Return));
      QVERIFY(KeySpeed::handedOn(s.window));
      s.rest();
      QVERIFY2(field && field->isVisible(), "the scan's Enter closed what the field is in");
      QCOMPARE(s.focused(), field.data());
      QCOMPARE(field->property("text").toString(),
               p.list ? codes.mid(0, i + 1).join(QLatin1Char(' ')) : codes[i]);
    }
    QCOMPARE(s.app->snackBars()->text(), QString());
    QCOMPARE(s.otherCalls(), QStringList());
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(TestScanAnywhere)
#include "tst_scan_anywhere.moc"
