#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <atomic>

#include "app_router/app_router.h"
#include "core/widgets/snack_bar_queue.h"
#include "l10n/s.h"
#include "support/app/click_item.h"
#include "support/app/item_search.h"
#include "support/app/main_window.h"
#include "support/app/qml_page_files.h"
#include "support/scan/wedge_scan.h"
#include "support/test_registry.h"

namespace {

// A page with a scan field as its home, a button that takes the focus when it is pressed (as a
// control of the basic style does; the application's own take it by Tab only), and a question of
// its own behind a second button, whose buttons are drawn against the style's habit (the safe
// choice filled, the one that acts outlined). It counts the button's clicks and what the question
// answered.
const QByteArray kPage = R"(import QtQuick
import QtQuick.Controls
import Tarvolt
Item {
    property PageEntry entry
    property int clicks: 0
    property int confirmed: 0
    ScanField {
        objectName: "home"
        width: 320
        label: "code"
        camera: false
        focusOnShow: true
    }
    Button {
        objectName: "plain"
        y: 80
        text: "plain"
        focusPolicy: Qt.StrongFocus
        onClicked: clicks += 1
    }
    Button {
        objectName: "ask"
        y: 140
        text: "ask"
        onClicked: question.open()
    }
    Dialog {
        id: question
        objectName: "question"
        title: "Throw it away?"
        closesOnPressOutside: false
        footer: DialogButtonBox {
            Button {
                objectName: "questionNo"
                highlighted: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
                text: "No"
                onClicked: question.close()
            }
            Button {
                objectName: "questionYes"
                flat: true
                text: "Yes"
                onClicked: { confirmed += 1; question.close(); }
            }
        }
    }
}
)";

// A page without a scan field, whose first button acts one way: as `oneWay` says, it hides
// itself, switches itself off for good, or asks first and hides once the answer is yes.
const QByteArray kActionsPage = R"(import QtQuick
import QtQuick.Controls
import Tarvolt
Item {
    property PageEntry entry
    property int clicks: 0
    property string oneWay: ""
    Column {
        Button {
            id: once
            objectName: "once"
            text: "once"
            onClicked: {
                clicks += 1;
                if (oneWay === "hides") once.visible = false;
                else if (oneWay === "switches off") once.enabled = false;
                else ask.open();
            }
        }
        Button { objectName: "next"; text: "next" }
        Button { objectName: "last"; text: "last" }
    }
    Dialog {
        id: ask
        title: "Run it?"
        closesOnPressOutside: false
        footer: DialogButtonBox {
            Button {
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
                text: "No"
                onClicked: ask.close()
            }
            Button {
                objectName: "askYes"
                highlighted: true
                text: "Yes"
                onClicked: { ask.close(); once.visible = false; }
            }
        }
    }
}
)";

// A page of cards in a list that makes the cards beyond its fold ahead of time, in the background
// (its cache), each with a button that Tab reaches.
const QByteArray kCardsPage = R"(import QtQuick
import QtQuick.Controls
import Tarvolt
Item {
    property PageEntry entry
    property int clicks: 0
    ListView {
        objectName: "cards"
        width: 300
        height: 400
        clip: true
        cacheBuffer: 200
        model: 40
        delegate: Item {
            required property int index
            width: ListView.view.width
            height: 100
            Button {
                y: 50
                text: "card " + parent.index
                focusPolicy: Qt.TabFocus
            }
        }
    }
}
)";

// A page with a scan field as its home and the controls a scan may find holding the keys: a
// field for a note that confirms on Enter, a box of choices and a button. It counts what each
// took.
const QByteArray kFormPage = R"(import QtQuick
import QtQuick.Controls
import Tarvolt
Item {
    property PageEntry entry
    property int clicks: 0
    property int notes: 0
    property var looked: []
    ScanField {
        objectName: "home"
        width: 320
        label: "code"
        camera: false
        focusOnShow: true
        onSubmitted: code => looked = looked.concat([code])
    }
    TextField {
        objectName: "note"
        y: 60
        width: 320
        text: "first"
        onAccepted: notes += 1
    }
    ComboBox {
        objectName: "box"
        y: 120
        width: 320
        model: ["A-01-01", "B-02-02", "STAGE-OUT", "SKU-BIN"]
        currentIndex: 0
    }
    Button {
        objectName: "act"
        y: 180
        text: "act"
        focusPolicy: Qt.StrongFocus
        onClicked: clicks += 1
    }
}
)";

// Makes the objects that a view asks for in the background only when the test says so.
struct HeldIncubation : QQmlIncubationController {};

// The window over a router without sign-in rules: the page above at "/login", and a second copy
// of it that is pushed above the first at "/scan".
struct Keys {
  explicit Keys(const QUrl& page) {
    bindings.add("login", {page, {}, {}, {}, {}});
    bindings.add("scan", {page, {}, {}, {}, {}});
    AppRouter::Options options;
    options.redirect = [](const QString&) { return std::optional<QString>(); };
    options.bindings = &bindings;
    options.initialLocation = QStringLiteral("/login");
    router = std::make_unique<AppRouter>(options);
    main = std::make_unique<MainWindow>(*router, &snackBars);
    QObject::connect(&main->engine, &QQmlEngine::warnings, &main->engine,
                     [this](const QList<QQmlError>& list) {
                       for (const QQmlError& e : list) warnings << e.toString();
                     });
    if (!main->window) return;
    main->window->resize(640, 480);
    main->window->requestActivate();
    if (!QTest::qWaitForWindowActive(main->window, kWaitMs)) qWarning("window not active");
  }

  QQuickWindow* window() const { return main->window; }
  QQuickItem* focused() const { return window()->activeFocusItem(); }
  // The page of the router's entry on top, and its item of that name.
  QQuickItem* page() const {
    QList<QQuickItem*> items{window()->contentItem()};
    while (!items.isEmpty()) {
      QQuickItem* item = items.takeFirst();
      if (item->property("entry").value<QObject*>() == router->top() &&
          item->property("clicks").isValid())
        return item;
      items += item->childItems();
    }
    return nullptr;
  }
  QQuickItem* item(QQuickItem* page, const QString& name) const {
    return itemNamed(page, name, true);
  }
  // Types as a person does.
  void type(const QString& text, bool enter = false) const { typeAsPerson(window(), text, enter); }
  void scan(const QString& code) const { wedgeScan(window(), code); }
  void click(QQuickItem* target) const {
    const QPoint centre =
        target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre);
  }
  // The page once it has come up with the keys in its scan field, or null.
  QQuickItem* cameUp() const {
    QQuickItem* shown = nullptr;
    (void)QTest::qWaitFor(
        [&] {
          shown = page();
          QQuickItem* home = shown ? item(shown, QStringLiteral("home")) : nullptr;
          return home && home->hasActiveFocus();
        },
        kWaitMs);
    return shown && item(shown, QStringLiteral("home"))->hasActiveFocus() ? shown : nullptr;
  }
  // A few turns of the event loop: the window settles its keys once the changes of a turn are
  // through.
  static void turns() { QTest::qWait(50); }

  ScopedTestRegistry registry;
  SnackBarQueue snackBars;
  PageBindings bindings;
  std::unique_ptr<AppRouter> router;
  std::unique_ptr<MainWindow> main;
  QStringList warnings;
};

}  // namespace

Q_DECLARE_METATYPE(KeySpeed::Shape)

// Where the keys go in a window of pages, in the cases that the application's pages never make
// (they are the rules' own guard): a control that takes the focus on a click, a page under
// another whose field reaches for the keys, an answer that lands in the middle of a scan, and a
// question that a page declares itself.
class TestPageKeys : public QObject {
  Q_OBJECT

  QmlPageFiles files_;

 private Q_SLOTS:
  // The window tells a scan from typing by the keys' own timestamps, judged on the whole burst,
  // over sequences as the X11 platform delivers them. A scanner's keys (1 to 25 ms apart, one or
  // two of them late, the Enter late, a doubled character's release and second press in one
  // millisecond and marked auto-repeat, the window busy while the keys wait for it, the end key
  // coming after the window has given up waiting) ended by Enter or Tab are a scan, whatever
  // holds the keys; a code of three characters too. A person's keys (45 ms apart and more,
  // unevenly; a quick roll of three keys, a pause and Enter) are typing. A scan goes to the
  // page's scan field alone, replacing its text, and leaves the note, the box and the button as
  // they were; typing reaches the control that holds the keys, Enter included.
  void aBurstIsJudgedWhole_data() {
    using KeySpeed::Shape;
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<int>("end");
    // The window busy after that character (-1: never), and the end key sent only once the
    // window has waited for it this long.
    QTest::addColumn<int>("lateAfter");
    QTest::addColumn<int>("endAfterMs");
    QTest::addColumn<bool>("scan");
    // What the box chose when the text was typed at it.
    QTest::addColumn<int>("boxTyped");
    const QString sku = QStringLiteral("SKU-3001");
    const QString doubled = QStringLiteral("OUT-20261214-003");
    const QList<int> wobble = {8, -7, 3, -9, 10, -4, 6, -10, 1};
    struct Run {
      QString name;
      QString text;
      Shape shape;
      int end = Qt::Key_Return;
      int lateAfter = -1;
      int endAfterMs = 0;
      bool scan = true;
      int boxTyped = 2;
    };
    QList<Run> runs;
    for (unsigned long gap : {1UL, 15UL, 25UL})
      runs.append({QStringLiteral("even %1 ms").arg(gap), sku, Shape{gap}});
    runs.append({QStringLiteral("even 15 ms, Tab"), sku, Shape{15}, Qt::Key_Tab});
    for (unsigned long late : {60UL, 120UL})
      for (const auto& [where, index] : {std::pair{"start", 1}, {"middle", 4}, {"end", 7}})
        runs.append({QStringLiteral("%1 ms late key at the %2").arg(late).arg(QLatin1String(where)),
                     sku, Shape{15, {index}, late}});
    runs.append({QStringLiteral("two 120 ms late keys"), sku, Shape{15, {1, 6}, 120}});
    for (unsigned long late : {60UL, 90UL, 150UL})
      runs.append({QStringLiteral("Enter %1 ms late").arg(late), sku, Shape{15, {}, 0, late}});
    runs.append({QStringLiteral("doubled key in one millisecond"), doubled, Shape{1}});
    for (int key : {1, 3, 7})
      runs.append({QStringLiteral("window busy after key %1").arg(key), sku, Shape{1},
                   Qt::Key_Return, key});
    runs.append({QStringLiteral("Enter after the window gave up waiting"), sku,
                 Shape{5, {}, 0, 600}, Qt::Key_Return, -1, 600});
    runs.append({QStringLiteral("three characters"), QStringLiteral("A01"), Shape{5}});
    runs.append({QStringLiteral("four characters"), QStringLiteral("A011"), Shape{5}});
    for (unsigned long gap : {45UL, 60UL, 80UL, 120UL})
      runs.append({QStringLiteral("person at %1 ms").arg(gap), sku, Shape{gap, {}, 0, 0, wobble},
                   Qt::Key_Return, -1, 0, false});
    runs.append({QStringLiteral("person's roll of three, a pause, Enter"), QStringLiteral("xyz"),
                 Shape{20, {}, 0, 400}, Qt::Key_Return, -1, 0, false, 0});
    runs.append({QStringLiteral("person's roll of two, Enter"), QStringLiteral("ok"),
                 Shape{20, {}, 0, 100}, Qt::Key_Return, -1, 0, false, 0});
    for (const char* holder : {"note", "box", "act", "home"})
      for (const Run& run : runs)
        QTest::addRow("%s, %s", holder, qPrintable(run.name))
            << QString::fromLatin1(holder) << run.text << run.shape << run.end << run.lateAfter
            << run.endAfterMs << run.scan << run.boxTyped;
  }
  void aBurstIsJudgedWhole() {
    QFETCH(QString, holder);
    QFETCH(QString, text);
    QFETCH(KeySpeed::Shape, shape);
    QFETCH(int, end);
    QFETCH(int, lateAfter);
    QFETCH(int, endAfterMs);
    QFETCH(bool, scan);
    QFETCH(int, boxTyped);
    Keys k(files_.page("Page.qml", kFormPage));
    QVERIFY(k.window());
    QVERIFY(k.cameUp());
    QQuickItem* page = k.page();
    QQuickItem* home = k.item(page, QStringLiteral("home"));
    QQuickItem* note = k.item(page, QStringLiteral("note"));
    QQuickItem* box = k.item(page, QStringLiteral("box"));
    // A code left in the field with the cursor after it: a scan replaces it, never glued on.
    home->setProperty("text", QStringLiteral("OLD-1"));
    QQuickItem* holds = k.item(page, holder);
    holds->forceActiveFocus(Qt::TabFocusReason);
    k.turns();
    QVERIFY(holds->hasActiveFocus());
    home->setProperty("cursorPosition", 5);
    QCOMPARE(home->property("selectedText").toString(), QString());

    QList<KeySpeed::Key> keys = KeySpeed::keysOf(text, shape, end);
    if (endAfterMs > 0) {
      // The characters, then a wait in which the window gives up on the end key.
      const QList<KeySpeed::Key> last = keys.mid(keys.size() - 2);
      keys.resize(keys.size() - 2);
      KeySpeed::play(k.window(), keys);
      QVERIFY(KeySpeed::handedOn(k.window()));
      QTRY_COMPARE(note->property("text").toString(), QStringLiteral("first"));
      QTRY_COMPARE(home->property("text").toString(), QStringLiteral("OLD-1"));
      QTest::qWait(endAfterMs);
      keys = last;
    }
    KeySpeed::play(k.window(), keys, lateAfter < 0 ? -1 : 2 * lateAfter + 1);
    QVERIFY(KeySpeed::handedOn(k.window()));
    k.turns();

    const QStringList looked = page->property("looked").toStringList();
    if (scan) {
      QCOMPARE(looked, QStringList{text});
      QCOMPARE(home->property("text").toString(), text);
      QVERIFY(home->hasActiveFocus());
      QCOMPARE(note->property("text").toString(), QStringLiteral("first"));
      QCOMPARE(page->property("notes").toInt(), 0);
      QCOMPARE(box->property("currentIndex").toInt(), 0);
      QCOMPARE(page->property("clicks").toInt(), 0);
      QCOMPARE(k.snackBars.text(), QString());
    } else if (holder == QLatin1String("note")) {
      QCOMPARE(note->property("text").toString(), QStringLiteral("first") + text);
      QCOMPARE(page->property("notes").toInt(), 1);
      QCOMPARE(looked, QStringList());
    } else if (holder == QLatin1String("home")) {
      QCOMPARE(looked, QStringList{QStringLiteral("OLD-1") + text});
    } else if (holder == QLatin1String("box")) {
      // Typed at a box, its letters chose by it.
      QCOMPARE(box->property("currentIndex").toInt(), boxTyped);
      QCOMPARE(looked, QStringList());
    } else {
      QCOMPARE(looked, QStringList());
    }
    QCOMPARE(k.warnings, QStringList());
  }

  // A page under another never takes the keys: its field that reaches for them (a late answer
  // of its own, a stray call) gives them straight back, and the next scan goes to the page on
  // top.
  void aPageUnderAnotherNeverTakesTheKeys() {
    Keys k(files_.page("Page.qml", kPage));
    QVERIFY(k.window());
    QQuickItem* under = k.cameUp();
    QVERIFY(under);
    QQuickItem* underHome = k.item(under, QStringLiteral("home"));

    (void)k.router->push(QStringLiteral("/scan"));
    QTRY_VERIFY(k.page() && k.page() != under);
    QQuickItem* topHome = k.item(k.page(), QStringLiteral("home"));
    QTRY_VERIFY(topHome->hasActiveFocus());

    // Kept alive under the page on top and shown anyway (as in a slide, or behind a page that
    // does not cover it all).
    for (QQuickItem* up = under; up; up = up->parentItem()) up->setVisible(true);
    underHome->forceActiveFocus();
    QMetaObject::invokeMethod(underHome, "takeFocus");
    k.turns();
    QCOMPARE(k.focused(), topHome);
    k.type(QStringLiteral("B1"), true);
    QCOMPARE(topHome->property("submittedCode").toString(), QStringLiteral("B1"));
    QCOMPARE(underHome->property("text").toString(), QString());
    QCOMPARE(k.warnings, QStringList());
  }

  // A button that a click gave the keys to, and that neither switches off nor opens anything,
  // does not keep them: the home field has them back with its code selected, so the next scan
  // replaces the code and its Enter presses no button.
  void aClickedButtonDoesNotKeepTheKeys() {
    Keys k(files_.page("Page.qml", kPage));
    QVERIFY(k.window());
    QQuickItem* page = k.cameUp();
    QVERIFY(page);
    QQuickItem* home = k.item(page, QStringLiteral("home"));
    k.type(QStringLiteral("A1"), true);

    k.click(k.item(page, QStringLiteral("plain")));
    QCOMPARE(page->property("clicks").toInt(), 1);
    QTRY_COMPARE(k.focused(), home);
    QCOMPARE(home->property("selectedText").toString(), QStringLiteral("A1"));
    k.type(QStringLiteral("A2"), true);
    QCOMPARE(home->property("submittedCode").toString(), QStringLiteral("A2"));
    QCOMPARE(page->property("clicks").toInt(), 1);
    QCOMPARE(k.warnings, QStringList());
  }

  // The same button clicked as a person clicks, held down for a moment while the window goes on
  // with its work: the click acts, once, and the keys are back in the home field after it.
  void aButtonHeldDownKeepsItsClick() {
    Keys k(files_.page("Page.qml", kPage));
    QVERIFY(k.window());
    QQuickItem* page = k.cameUp();
    QVERIFY(page);
    QQuickItem* home = k.item(page, QStringLiteral("home"));
    clickItemAsPerson(k.item(page, QStringLiteral("plain")));
    QCOMPARE(page->property("clicks").toInt(), 1);
    QTRY_COMPARE(k.focused(), home);
    QCOMPARE(k.warnings, QStringList());
  }

  // An answer of the page's work (its holder's message) that arrives while the next code is
  // being typed leaves the text alone: selecting it then would swallow what was typed.
  void anAnswerMidScanLeavesTheTextAlone() {
    Keys k(files_.page("Page.qml", kPage));
    QVERIFY(k.window());
    QVERIFY(k.cameUp());
    QQuickItem* home = k.item(k.page(), QStringLiteral("home"));
    k.type(QStringLiteral("A1"), true);

    k.type(QStringLiteral("B"));
    Q_EMIT k.router->top()->messageRaised(QStringLiteral("A1 found"),
                                          StateHolder::MessageKind::Plain, false);
    k.turns();
    k.type(QStringLiteral("2"), true);
    QCOMPARE(home->property("submittedCode").toString(), QStringLiteral("B2"));
    QCOMPARE(k.warnings, QStringList());
  }

  // A button pressed by keys that went away with its action once the page's work ended (hidden,
  // switched off for good, hidden by the answer to its question) hands the keys to the page's
  // next control: the next Tab goes on from there, not from the window's first control.
  void aOneWayActionLeavesTheKeysOnTheNextControl_data() {
    QTest::addColumn<QString>("oneWay");
    QTest::newRow("the button hides") << "hides";
    QTest::newRow("the button stays off") << "switches off";
    QTest::newRow("the answer to its question hides the button") << "asks";
  }
  void aOneWayActionLeavesTheKeysOnTheNextControl() {
    QFETCH(QString, oneWay);
    Keys k(files_.page("Page.qml", kActionsPage));
    QVERIFY(k.window());
    QQuickItem* page = nullptr;
    QTRY_VERIFY((page = k.page()));
    page->setProperty("oneWay", oneWay);
    QQuickItem* once = k.item(page, QStringLiteral("once"));
    QVERIFY(once);
    for (int i = 0; i < 10 && k.focused() != once; ++i) QTest::keyClick(k.window(), Qt::Key_Tab);
    QCOMPARE(k.focused(), once);

    QTest::keyClick(k.window(), Qt::Key_Space);
    QCOMPARE(page->property("clicks").toInt(), 1);
    if (oneWay == QLatin1String("asks")) {
      QQuickItem* yes = nullptr;
      QTRY_VERIFY((yes = itemNamed(k.window()->contentItem(), QStringLiteral("askYes"), true)));
      k.turns();
      QTest::keyClick(k.window(), Qt::Key_Tab);
      QTRY_COMPARE(k.focused(), yes);
      QTest::keyClick(k.window(), Qt::Key_Space);
      QTRY_VERIFY(!yes->isVisible());
    }
    // The page's work ends with its message.
    k.turns();
    Q_EMIT k.router->top()->messageRaised(QStringLiteral("done"), StateHolder::MessageKind::Plain,
                                          false);
    QQuickItem* next = k.item(page, QStringLiteral("next"));
    QTRY_COMPARE(k.focused(), next);
    QTest::keyClick(k.window(), Qt::Key_Tab);
    QCOMPARE(k.focused(), k.item(page, QStringLiteral("last")));
    QCOMPARE(k.warnings, QStringList());
  }

  // The keys given along the focus chain (Qt's own Tab order, which the window's list order
  // takes over for Tab itself) to a card the list is still making in the background (its control
  // is in the chain before the list has placed it) leave the list where it is: the card is
  // scrolled into sight once placed, and it keeps the keys. Scrolled to where the unplaced card
  // seemed to lie (the list's top), the list threw that card away with the keys, which fell to
  // the page.
  void tabToACardStillBeingMadeWaitsForItsPlace() {
    Keys k(files_.page("Page.qml", kCardsPage));
    QVERIFY(k.window());
    QQuickItem* page = nullptr;
    QTRY_VERIFY((page = k.page()));
    QQuickItem* list = k.item(page, QStringLiteral("cards"));
    QVERIFY(list);
    QQmlEngine* engine = qmlEngine(page);
    QTRY_COMPARE(engine->incubationController()->incubatingObjectCount(), 0);
    k.turns();
    QQmlIncubationController* windowsOwn = engine->incubationController();
    HeldIncubation held;
    engine->setIncubationController(&held);
    const auto restore = qScopeGuard([&] { engine->setIncubationController(windowsOwn); });
    const auto text = [](QQuickItem* item) {
      return item ? item->property("text").toString() : QString();
    };

    // Down the cards by Tab to the last one the list has made, once the scroll asked for more.
    int lastNumber = -1;
    for (int i = 0; i < 40; ++i) {
      QQuickItem* next = k.focused() ? k.focused()->nextItemInFocusChain(true) : nullptr;
      const bool lastMade =
          lastNumber >= 0 && text(next) != QStringLiteral("card %1").arg(lastNumber + 1);
      if (lastMade && held.incubatingObjectCount() > 0) break;
      if (!next) break;
      next->forceActiveFocus(Qt::TabFocusReason);
      const QString shown = text(k.focused());
      if (shown.startsWith(QStringLiteral("card "))) lastNumber = shown.mid(5).toInt();
    }
    QVERIFY(lastNumber > 0);
    QVERIFY(held.incubatingObjectCount() > 0);
    const qreal scrolled = list->property("contentY").toReal();
    QVERIFY(scrolled > 0);

    // The next card is put in the list, its bindings not yet made, when Tab reaches it.
    QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
    std::atomic<bool> making{true};
    const QMetaObject::Connection put = QObject::connect(content, &QQuickItem::childrenChanged,
                                                         page, [&making] { making = false; });
    held.incubateWhile(&making);
    QObject::disconnect(put);
    QVERIFY(!making);
    k.focused()->nextItemInFocusChain(true)->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem* unplaced = k.focused();
    QVERIFY(unplaced && list->isAncestorOf(unplaced));
    QVERIFY2(text(unplaced).isEmpty(), qPrintable(text(unplaced)));
    QVERIFY(list->property("contentY").toReal() >= scrolled);

    // Made and placed: the card is in sight, below the one before it, and has the keys.
    held.incubateFor(2000);
    QTRY_COMPARE(held.incubatingObjectCount(), 0);
    QTRY_COMPARE(text(k.focused()), QStringLiteral("card %1").arg(lastNumber + 1));
    QQuickItem* card = k.focused();
    const auto inSight = [&] {
      const QRectF box = card->mapRectToItem(list, QRectF(0, 0, card->width(), card->height()));
      return box.top() >= 0 && box.bottom() <= list->height();
    };
    QTRY_VERIFY(inSight());
    k.turns();
    QCOMPARE(k.focused(), card);
    QCOMPARE(k.warnings, QStringList());
  }

  // A question a page declares itself opens with the keys on the choice that changes nothing;
  // a scan made while it shows answers nothing (the worker is told), and Esc closes it.
  void aPagesOwnQuestionTakesNoScan() {
    Keys k(files_.page("Page.qml", kPage));
    QVERIFY(k.window());
    QQuickItem* page = k.cameUp();
    QVERIFY(page);
    k.click(k.item(page, QStringLiteral("ask")));
    QQuickItem* no = nullptr;
    QTRY_VERIFY((no = itemNamed(k.window()->contentItem(), QStringLiteral("questionNo"), true)));
    QTRY_COMPARE(k.focused(), no);

    k.scan(QStringLiteral("SKU-1"));
    k.turns();
    QCOMPARE(page->property("confirmed").toInt(), 0);
    QVERIFY(no->isVisible());
    QCOMPARE(k.snackBars.text(), S::of().scanNotUsed());
    QCOMPARE(k.focused(), no);

    QTest::keyClick(k.window(), Qt::Key_Escape);
    QTRY_VERIFY(!no->isVisible());
    QTRY_COMPARE(k.focused(), k.item(page, QStringLiteral("home")));
    QCOMPARE(page->property("confirmed").toInt(), 0);
    QCOMPARE(k.warnings, QStringList());
  }
};

QTEST_MAIN(TestPageKeys)
#include "tst_page_keys.moc"
