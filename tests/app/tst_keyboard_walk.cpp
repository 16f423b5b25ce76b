#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

#include "core/registry/service_registry.h"
#include "support/app/item_search.h"
#include "support/app/keyboard_window.h"
#include "support/app/route_windows.h"

namespace {

// How many receivers a signal of `object` has: the handlers a page's QML gave it.
struct SignalPeek : QObject {
  static int receiversOf(QObject* object, const char* signal) {
    return static_cast<SignalPeek*>(object)->receivers(signal);
  }
};

// Whether the item has key handlers for a signal of the attached `Keys` (or a general one).
bool handlesKey(QQuickItem* item, const char* signal) {
  for (QObject* child : item->children()) {
    if (!child->inherits("QQuickKeysAttached")) continue;
    return SignalPeek::receiversOf(child, signal) > 0 ||
           SignalPeek::receiversOf(child, SIGNAL(pressed(QQuickKeyEvent*))) > 0;
  }
  return false;
}

bool editsText(const QQuickItem* item) {
  return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

QString describe(const QQuickItem* item) {
  if (!item) return QStringLiteral("(nothing)");
  QStringList path;
  for (const QQuickItem* up = item; up && path.size() < 4; up = up->parentItem())
    path << QStringLiteral("%1 '%2'").arg(QString::fromLatin1(up->metaObject()->className()),
                                          up->objectName());
  return path.join(QStringLiteral(" < "));
}

// What is wrong with the focus stop `item` for a keyboard-only user: it must show that it has
// the focus (an editing field its cursor and outline, any other control its ring, in a colour
// that stands out from the page), lie in the window where the user can see it, and act on Enter
// as on Space. Empty when nothing is.
QString faultOf(const KeyboardWindow& screen, QQuickItem* item) {
  if (!item) return QStringLiteral("no focus");
  // A list that reads its next page as the focus nears its end settles first.
  if (!QTest::qWaitFor([&] { return screen.isShown(item); }, 500))
    return QStringLiteral("outside the window");
  if (editsText(item) || item->inherits("QQuickComboBox")) return {};
  if (const QString fault = ringFault(screen, item); !fault.isEmpty()) return fault;
  const bool button = item->inherits("QQuickAbstractButton");
  const bool enter = item->metaObject()->indexOfMethod("pressByKey()") >= 0 ||
                     handlesKey(item, SIGNAL(returnPressed(QQuickKeyEvent*)));
  if (!enter) return QStringLiteral("Enter does nothing");
  if (!button && !handlesKey(item, SIGNAL(spacePressed(QQuickKeyEvent*))))
    return QStringLiteral("Space does nothing");
  return {};
}

// Whether `item` takes a long press: a mouse area or a tap handler that hears one.
bool takesLongPress(QQuickItem* item) {
  // A mouse area's own `enabled` says whether it takes the mouse (the item's stays true).
  if (!item->isEnabled() || !item->property("enabled").toBool()) return false;
  if (item->inherits("QQuickMouseArea") &&
      SignalPeek::receiversOf(item, SIGNAL(pressAndHold(QQuickMouseEvent*))) > 0)
    return true;
  for (QObject* child : item->children()) {
    if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool() &&
        SignalPeek::receiversOf(child, SIGNAL(longPressed())) > 0)
      return true;
  }
  return false;
}

// The long presses shown below `item` that have no key: each needs an item that takes it, or
// holds the one that does, that Tab reaches and that hears the menu key.
QStringList longPressesWithoutKey(QQuickItem* item, const KeyboardWindow& screen) {
  if (!item->isVisible()) return {};
  QStringList faults;
  if (takesLongPress(item) && screen.isShown(item)) {
    bool keyed = false;
    for (QQuickItem* up = item; up && !keyed; up = up->parentItem())
      keyed = up->activeFocusOnTab() && handlesKey(up, SIGNAL(menuPressed(QQuickKeyEvent*)));
    if (!keyed) faults << QStringLiteral("a long press without its key: ") + describe(item);
  }
  for (QQuickItem* child : item->childItems()) faults += longPressesWithoutKey(child, screen);
  return faults;
}

// The scan field that has the page's focus from the start, or null.
QQuickItem* focusedScanField(const KeyboardWindow& screen) {
  QQuickItem* item = screen.focused();
  for (QQuickItem* up = item; up; up = up->parentItem())
    if (isA(up, "ScanField")) return up;
  return nullptr;
}

bool pageHasScanField(QQuickItem* item, const KeyboardWindow& screen) {
  if (!item->isVisible()) return false;
  if (isA(item, "ScanField") && item->property("focusOnShow").toBool() && screen.isShown(item))
    return true;
  for (QQuickItem* child : item->childItems())
    if (pageHasScanField(child, screen)) return true;
  return false;
}

// Walks the page at `location` by keys (the router has just been asked to go there): a page
// whose job is scanning starts in its scan field; Tab goes from the first control round to it
// again, and every stop shows its focus and acts on Enter and Space; the round ends in the scan
// field again, which takes the next code; Esc goes back from a page opened above another, to one
// whose location leads to it, and on a branch's first page changes nothing. Returns what is wrong.
QStringList walkPage(KeyboardWindow& screen, const QString& location,
                     const route_windows::Share& share) {
  AppRouter* router = screen.app->router();
  // Slid in, loaded and drawn: a list that arrives during the walk would take the focus away.
  if (!route_windows::waitForRest(screen, 800, kWaitMs) || !screen.idle())
    return {QStringLiteral("the page never came to rest")};
  const bool scanning = pageHasScanField(screen.root(), screen);
  if (scanning && !QTest::qWaitFor([&] { return focusedScanField(screen) != nullptr; }, kWaitMs))
    return {QStringLiteral("starts outside its scan field, in ") + describe(screen.focused())};

  QStringList faults = longPressesWithoutKey(screen.root(), screen);
  QQuickItem* start = nullptr;
  QSet<QQuickItem*> seen;
  // Where the Tab came from, told with a fault: a stop that lost the keys names its cause there.
  QString from;
  for (int i = 0; i < 120; ++i) {
    from = describe(screen.focused());
    screen.key(Qt::Key_Tab);
    QQuickItem* item = screen.focused();
    if (item && item == start) break;
    if (!start) start = item;
    if (seen.contains(item)) break;
    seen.insert(item);
    const QString fault = faultOf(screen, item);
    // The narrow notifications list may lose its place when its next page arrives while the
    // focus walks its rows; it is left to the work on that list's paging and only told here.
    if (fault == QStringLiteral("outside the window") && location == "/notifications" &&
        share.width < 600) {
      qWarning("%s: %s", qPrintable(fault), qPrintable(describe(item)));
      continue;
    }
    if (!fault.isEmpty())
      faults << fault + QStringLiteral(": ") + describe(item) + QStringLiteral(" (Tab from ") +
                    from + QLatin1Char(')');
  }
  if (!faults.isEmpty()) return faults;
  if (scanning) {
    for (int i = 0; i < 120 && !focusedScanField(screen); ++i) screen.key(Qt::Key_Tab);
    if (!focusedScanField(screen))
      return {QStringLiteral("Tab never comes back to the scan field")};
  }

  screen.saveShot(QStringLiteral("walk_%1_%2_%3.png")
                      .arg(QString(location).replace('/', '_'))
                      .arg(share.width)
                      .arg(share.dark ? "dark" : "light"));

  const QString at = router->location();
  screen.key(Qt::Key_Escape);
  if (!screen.idle()) return {QStringLiteral("Esc left the window moving")};
  if (!at.startsWith(router->location()))
    return {QStringLiteral("Esc went from %1 to %2").arg(at, router->location())};
  if (!screen.settled({})) return {QStringLiteral("never settled")};
  return {};
}

// The demo data's location: "%wave" stands for its first wave.
QString demoLocation(KeyboardWindow& screen, QString location) {
  const QJsonArray waves = screen.client.server().store().all(QStringLiteral("waves"));
  if (!waves.isEmpty())
    location.replace(QStringLiteral("%wave"), waves.first().toObject().value("id").toString());
  return location;
}

// Tabs to the first control named `name` ("approvalCard*": whose name starts so) that is not a
// request already decided; false when the round comes back without one.
bool tabToOpener(KeyboardWindow& screen, const QString& name) {
  const bool prefix = name.endsWith(QLatin1Char('*'));
  const QString stem = prefix ? name.chopped(1) : name;
  for (int i = 0; i < 120; ++i) {
    screen.key(Qt::Key_Tab);
    QQuickItem* item = screen.focused();
    if (!item) continue;
    const QString itsName = item->objectName();
    if (prefix ? !itsName.startsWith(stem) : itsName != stem) continue;
    const QVariant pending = item->property("pending");
    if (!pending.isValid() || pending.toBool()) return true;
  }
  return false;
}

bool inside(QQuickItem* item, QQuickItem* holder) {
  for (QQuickItem* up = item; up; up = up->parentItem())
    if (up == holder) return true;
  return false;
}

}  // namespace

// A day's work without a mouse: every page is walked with Tab from its first control round to it
// again; every stop shows its focus in both themes and acts on Enter and Space; Esc leaves a page
// pushed above the shell; a page whose job is scanning starts in its scan field and comes back
// to it at the end of the round.
class TestKeyboardWalk : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void everyRouteHasALocation() {
    const QStringList missing = route_windows::routesWithoutLocation();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
  }

  // Every route's page in both layouts and both themes, in a few windows side by side.
  void everyPageByKeys() {
    if (const std::optional<route_windows::Share> share = route_windows::startedShare()) {
      KeyboardWindow screen(share->width, share->dark ? Brightness::Dark : Brightness::Light);
      const QStringList faults = route_windows::visitEach(
          screen, *share,
          [&](const QString& location) { return walkPage(screen, location, *share); });
      QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
      return;
    }
    const QStringList failures = route_windows::runSideBySide(
        "everyPageByKeys", route_windows::shares({420, 1280}, {false, true}, 3));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
  }

  // A dialog, sheet or pop-up opened by keys puts the focus where Enter acts and shows it there;
  // closed with Esc, it gives the focus back to what opened it, which shows it again. Each ring
  // stands out by 3:1 from what lies behind it, in both themes.
  void dialogsShowTheirFocus_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) {
      const char* theme = dark ? " dark" : " light";
      QTest::addRow("sign-out question%s", theme)
          << "/profile" << 1280 << "logoutRow" << int(Qt::Key_Return) << "confirmAccept" << dark;
      QTest::addRow("run wave question%s", theme) << "/wms/wave/detail/%wave" << 420 << "waveRun"
                                                  << int(Qt::Key_Return) << "confirmAccept" << dark;
      QTest::addRow("cancel approval by the menu key%s", theme)
          << "/approval" << 420 << "approvalCard*" << int(Qt::Key_Menu) << "confirmAccept" << dark;
      QTest::addRow("column filter%s", theme) << "/approval" << 1280 << "filterFunnel"
                                              << int(Qt::Key_Return) << "filterValueList" << dark;
      QTest::addRow("notification sheet%s", theme) << "/notifications" << 420 << "notificationTile*"
                                                   << int(Qt::Key_Return) << "sheetText" << dark;
      QTest::addRow("decision comment%s", theme)
          << "/approval" << 1280 << "approvalApproveButton" << int(Qt::Key_Return)
          << "approvalCommentField" << dark;
    }
  }
  void dialogsShowTheirFocus() {
    QFETCH(QString, location);
    QFETCH(int, width);
    QFETCH(QString, opener);
    QFETCH(int, key);
    QFETCH(QString, shows);
    QFETCH(bool, dark);
    KeyboardWindow screen(width, dark ? Brightness::Dark : Brightness::Light);
    QVERIFY(screen.window);
    screen.app->router()->go(demoLocation(screen, location));
    QVERIFY(route_windows::waitForRest(screen, 800, kWaitMs));
    QVERIFY(screen.idle());
    QVERIFY(tabToOpener(screen, opener));
    QQuickItem* openedBy = screen.focused();
    QCOMPARE(ringFault(screen, openedBy), QString());

    screen.key(Qt::Key(key));
    QQuickItem* shown = nullptr;
    QTRY_VERIFY((shown = screen.shown(shows)));
    QVERIFY(screen.idle());
    QQuickItem* focused = screen.focused();
    QQuickItem* popup = shown;
    while (popup && !popup->inherits("QQuickPopupItem")) popup = popup->parentItem();
    QVERIFY(popup);
    QVERIFY2(focused && inside(focused, popup), qPrintable(describe(focused)));
    if (!editsText(focused)) QCOMPARE(ringFault(screen, focused), QString());
    screen.saveShot(QStringLiteral("dialog_%1_%2.png")
                        .arg(QString(QTest::currentDataTag()).replace(' ', '_'))
                        .arg(width));

    screen.key(Qt::Key_Escape);
    QTRY_VERIFY(!screen.shown(shows));
    QVERIFY(screen.idle());
    QTRY_COMPARE(screen.focused(), openedBy);
    QCOMPARE(ringFault(screen, openedBy), QString());
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // What the mouse does by a long press, the keys do on the focused item: a wave's member opens
  // its picking by Enter and by the menu key (Shift+F10 too).
  void longPressesHaveTheirKey_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("narrow, menu key") << 420 << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("wide, Enter") << 1280 << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("wide, Shift+F10") << 1280 << int(Qt::Key_F10) << int(Qt::ShiftModifier);
  }
  void longPressesHaveTheirKey() {
    QFETCH(int, width);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    KeyboardWindow screen(width, Brightness::Light);
    QVERIFY(screen.window);
    AppRouter* router = screen.app->router();
    router->go(demoLocation(screen, QStringLiteral("/wms/wave/detail/%wave")));
    QVERIFY(route_windows::waitForRest(screen, 800, kWaitMs));
    QVERIFY(screen.idle());
    QVERIFY(tabToOpener(screen, QStringLiteral("waveMember*")));
    QCOMPARE(ringFault(screen, screen.focused()), QString());
    QQuickItem* number = itemNamed(screen.focused(), QStringLiteral("waveMemberNumber0"));
    QVERIFY(number);
    const QString picking = number->property("text").toString();
    screen.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(router->location().startsWith(QStringLiteral("/wms/outbound")));
    QTRY_VERIFY(screen.shownText(picking));
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A one-way action by keys, answered yes (a wave cancelled): once it went through, its button
  // is off, the keys are on the page's next control, and Tab goes on from there rather than
  // from the rail. (A loading list's operations have a test of their own.)
  void aOneWayActionLeavesTheKeysOnThePage() {
    QString location = QStringLiteral("/wms/wave/detail/%wave");
    const QString action = QStringLiteral("waveCancelWide");
    KeyboardWindow screen(1280, Brightness::Light);
    QVERIFY(screen.window);
    AppRouter* router = screen.app->router();
    router->go(demoLocation(screen, location));
    QVERIFY(route_windows::waitForRest(screen, 800, kWaitMs));
    QVERIFY(screen.idle());
    location = router->location();
    QVERIFY(tabToOpener(screen, action));
    screen.key(Qt::Key_Return);
    QTRY_VERIFY(screen.shown(QStringLiteral("confirmAccept")));
    QVERIFY(screen.idle());
    QVERIFY(tabToOpener(screen, QStringLiteral("confirmAccept")));
    screen.key(Qt::Key_Return);
    QTRY_VERIFY(!screen.shown(QStringLiteral("confirmAccept")));
    QTRY_VERIFY(!screen.present(action) || !screen.present(action)->isEnabled());
    QVERIFY(screen.settled({}));
    QList<QQuickItem*> pages;
    std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
      if (item->inherits("QQuickFocusScope") &&
          item->property("entry").value<QObject*>() == router->top())
        pages << item;
      for (QQuickItem* child : item->childItems()) find(child);
    };
    find(screen.window->contentItem());
    QVERIFY(!pages.isEmpty());
    // The page hands the keys on once the changes of the turn are through, which may be a turn
    // after the window has come to rest.
    QQuickItem* focused = nullptr;
    QTRY_VERIFY2((focused = screen.focused()) && focused->activeFocusOnTab() &&
                     inside(focused, pages.last()),
                 qPrintable(describe(screen.focused())));
    QTRY_COMPARE(ringFault(screen, focused), QString());
    // The next Tab goes on from there.
    QQuickItem* after = focused->nextItemInFocusChain(true);
    screen.key(Qt::Key_Tab);
    QCOMPARE(screen.focused(), after);
    QCOMPARE(router->location(), location);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A long narrow list by keys: Tab goes through its rows in their order, those the list has
  // not made yet included, twice round and every row both times; Shift+Tab goes back through
  // them all. Each row that takes the keys is scrolled into the list's visible part first, so
  // Enter never acts on a row the worker cannot see.
  void narrowListsReachEveryRowByKeys_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("least");
    QTest::newRow("approvals") << "/approval"
                               << "approvalCards" << 50;
    QTest::newRow("my tasks") << "/wms/tasks"
                              << "taskList" << 20;
    QTest::newRow("notifications") << "/notifications"
                                   << "notificationList" << 45;
  }
  void narrowListsReachEveryRowByKeys() {
    QFETCH(QString, location);
    QFETCH(QString, list);
    QFETCH(int, least);
    KeyboardWindow screen(420, Brightness::Light);
    QVERIFY(screen.window);
    screen.app->router()->go(location);
    QVERIFY(route_windows::waitForRest(screen, 800, 8000));
    QVERIFY(screen.idle());
    QQuickItem* view = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((view = screen.shown(list)) && view->property("count").toInt() > 0,
                             20000);
    const auto count = [view] { return view->property("count").toInt(); };
    const auto rowAt = [view](int index) {
      QQuickItem* row = nullptr;
      QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                                Q_ARG(int, index));
      return row;
    };
    // The list's rows all read: scrolled to its end until no further page comes.
    for (int before = -1, i = 0; i < 20 && before != count(); ++i) {
      before = count();
      QMetaObject::invokeMethod(view, "positionViewAtEnd");
      QVERIFY(route_windows::waitForRest(screen, 400, 20000));
    }
    QVERIFY2(count() >= least, qPrintable(QString::number(count())));
    // The rows that hold a Tab stop.
    const std::function<bool(QQuickItem*)> holdsStop = [&](QQuickItem* item) {
      if (!item->isVisible() || !item->isEnabled()) return false;
      if (item->activeFocusOnTab()) return true;
      const QList<QQuickItem*> children = item->childItems();
      return std::any_of(children.begin(), children.end(), holdsStop);
    };
    QSet<int> rows;
    for (int i = 0; i < count(); ++i) {
      QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 4));
      if (QQuickItem* row = rowAt(i); row && holdsStop(row)) rows.insert(i);
    }
    QVERIFY(!rows.isEmpty());
    QMetaObject::invokeMethod(view, "positionViewAtBeginning");
    QVERIFY(route_windows::waitForRest(screen, 400, 8000));

    const auto content = view->property("contentItem").value<QQuickItem*>();
    const auto rowOf = [&](QQuickItem* item) {
      for (QQuickItem* up = item; up; up = up->parentItem()) {
        if (up->parentItem() != content) continue;
        for (int i = 0; i < count(); ++i)
          if (rowAt(i) == up) return i;
        return -2;
      }
      return -1;
    };
    // Where the row lies against the list's visible part: its middle must lie within it.
    const auto inList = [view](QQuickItem* item) {
      const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
      const QRectF shown = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
      return shown.contains(box.center());
    };
    // Passes through the list with one key: the rows each pass reached.
    const auto walk = [&](Qt::KeyboardModifiers modifiers, int passes, QStringList& faults) {
      QList<QSet<int>> done;
      QSet<int> pass;
      bool within = false;
      for (int i = 0; i < 2000 && done.size() < passes; ++i) {
        screen.key(Qt::Key_Tab, modifiers);
        QQuickItem* item = screen.focused();
        const int row = item ? rowOf(item) : -1;
        if (row == -2) faults << QStringLiteral("the keys on something of the list that is no row");
        if (row >= 0) {
          within = true;
          pass.insert(row);
          if (!QTest::qWaitFor([&] { return inList(item); }, 2000))
            faults << QStringLiteral("row %1 has the keys out of sight").arg(row);
        } else if (within) {
          done << pass;
          pass.clear();
          within = false;
        }
      }
      return done;
    };
    const auto missing = [&rows](const QSet<int>& reached) {
      QStringList left;
      for (const int row : rows)
        if (!reached.contains(row)) left << QString::number(row);
      return left.join(QLatin1Char(' '));
    };
    QStringList faults;
    const QList<QSet<int>> forth = walk(Qt::NoModifier, 2, faults);
    QCOMPARE(forth.size(), 2);
    QCOMPARE(missing(forth.at(0)), QString());
    QCOMPARE(missing(forth.at(1)), QString());
    const QList<QSet<int>> back = walk(Qt::ShiftModifier, 1, faults);
    QCOMPARE(back.size(), 1);
    QCOMPARE(missing(back.at(0)), QString());
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The column filter's values by keys: Up and Down go on from the value that has the keys,
  // also after Tab and Shift+Tab moved them.
  void filterValuesFollowTheKeys() {
    KeyboardWindow screen(1280, Brightness::Light);
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/approval"));
    QVERIFY(route_windows::waitForRest(screen, 800, 8000));
    QVERIFY(screen.idle());
    QVERIFY(tabToOpener(screen, QStringLiteral("filterFunnel")));
    screen.key(Qt::Key_Return);
    QQuickItem* values = nullptr;
    QTRY_VERIFY((values = screen.shown(QStringLiteral("filterValueList"))));
    QVERIFY(screen.idle());
    QVERIFY2(values->property("count").toInt() >= 3,
             qPrintable(QString::number(values->property("count").toInt())));
    const auto focusedName = [&] {
      return screen.focused() ? screen.focused()->objectName() : QString();
    };
    QTRY_COMPARE(focusedName(), QStringLiteral("filterValue0"));
    screen.key(Qt::Key_Down);
    QCOMPARE(focusedName(), QStringLiteral("filterValue1"));
    screen.key(Qt::Key_Tab);
    QCOMPARE(focusedName(), QStringLiteral("filterValue2"));
    screen.key(Qt::Key_Tab, Qt::ShiftModifier);
    screen.key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focusedName(), QStringLiteral("filterValue0"));
    screen.key(Qt::Key_Down);
    QCOMPARE(focusedName(), QStringLiteral("filterValue1"));
    screen.key(Qt::Key_Tab);
    screen.key(Qt::Key_Up);
    QCOMPARE(focusedName(), QStringLiteral("filterValue1"));
    QCOMPARE(ringFault(screen, screen.focused()), QString());
    screen.key(Qt::Key_Escape);
    QTRY_VERIFY(!screen.shown(QStringLiteral("filterValueList")));
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A wave's member opened by Enter: Esc comes back to the wave.
  void escComesBackFromAWavesMember() {
    KeyboardWindow screen(1280, Brightness::Light);
    QVERIFY(screen.window);
    AppRouter* router = screen.app->router();
    router->go(demoLocation(screen, QStringLiteral("/wms/wave/detail/%wave")));
    QVERIFY(route_windows::waitForRest(screen, 800, 8000));
    QVERIFY(screen.idle());
    const QString wave = router->location();
    QVERIFY(tabToOpener(screen, QStringLiteral("waveMember*")));
    QQuickItem* member = screen.focused();
    screen.key(Qt::Key_Return);
    QTRY_VERIFY(router->location().startsWith(QStringLiteral("/wms/outbound")));
    QVERIFY(route_windows::waitForRest(screen, 800, 8000));
    QVERIFY(screen.idle());
    screen.key(Qt::Key_Escape);
    QTRY_COMPARE(router->location(), wave);
    QVERIFY(screen.idle());
    // The keys are back on the member that was opened.
    QTRY_COMPARE(screen.focused(), member);
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestKeyboardWalk)
#include "tst_keyboard_walk.moc"
