#include <QJsonObject>
#include <QtTest>
#include <functional>

#include "support/app/item_search.h"
#include "support/app/keyboard_window.h"

// The controls a keyboard-only user reaches on particular pages: the profile's rows, the rail,
// the approvals' decisions and headings, a table's rows-per-page menu, the serial look-up's links
// and history, the multi-factor enrolment and the dialogs' first inputs.
class TestKeyboardControls : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The profile's rows take the focus in reading order and act on Enter and Space: the mobile
  // row opens its binding dialog, the multi-factor row its page, sign-out its question.
  void profileRowsByKeys_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 420;
    QTest::newRow("wide") << 1280;
  }
  void profileRowsByKeys() {
    QFETCH(int, width);
    KeyboardWindow screen(width, Brightness::Light);
    QVERIFY(screen.window);
    AppRouter* router = screen.app->router();
    router->push(QStringLiteral("/profile"));
    QTRY_VERIFY(screen.present("logoutRow"));
    QVERIFY(screen.idle());

    QStringList order;
    const QStringList rows{"mobileRow", "emailRow", "mfaRow", "changePasswordRow", "logoutRow"};
    QSet<QQuickItem*> seen;
    for (int i = 0; i < 80; ++i) {
      screen.key(Qt::Key_Tab);
      QQuickItem* item = screen.focused();
      if (!item || seen.contains(item)) break;
      seen.insert(item);
      if (rows.contains(item->objectName())) order << item->objectName();
    }
    QCOMPARE(order, rows);

    QVERIFY(screen.tabTo("mobileRow"));
    screen.key(Qt::Key_Space);
    QTRY_VERIFY(screen.shown("contactField"));
    screen.key(Qt::Key_Escape);
    QTRY_VERIFY(!screen.shown("contactField"));

    QVERIFY(screen.tabTo("logoutRow"));
    screen.key(Qt::Key_Return);
    QTRY_VERIFY(screen.shown("confirmCancel"));
    screen.key(Qt::Key_Escape);
    QTRY_VERIFY(!screen.shown("confirmCancel"));
    QCOMPARE(router->location(), QStringLiteral("/profile"));

    QVERIFY(screen.tabTo("mfaRow"));
    screen.key(Qt::Key_Enter);
    QTRY_COMPARE(router->location(), QStringLiteral("/profile/mfa"));
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The rail's destinations go on Enter as on Space; its footer's rows take the focus when the
  // rail is expanded.
  void railByKeys() {
    KeyboardWindow screen(1280, Brightness::Light);
    QVERIFY(screen.window);
    AppRouter* router = screen.app->router();
    router->go(QStringLiteral("/"));
    QTRY_VERIFY(screen.shown("railDestination2"));
    QVERIFY(screen.idle());
    QVERIFY(screen.tabTo("railDestination2"));
    screen.key(Qt::Key_Return);
    QTRY_COMPARE(router->location(), QStringLiteral("/wms"));
    QVERIFY(screen.tabTo("railDestination1"));
    screen.key(Qt::Key_Enter);
    QTRY_COMPARE(router->location(), QStringLiteral("/approval"));
    QVERIFY(screen.tabTo("railDestination0"));
    screen.key(Qt::Key_Space);
    QTRY_COMPARE(router->location(), QStringLiteral("/"));

    QVERIFY(screen.tabTo("railToggle"));
    screen.key(Qt::Key_Return);
    QVERIFY(screen.tabTo("railFooterRow:/profile"));
    screen.key(Qt::Key_Return);
    QTRY_COMPARE(router->location(), QStringLiteral("/profile"));
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The approvals table by keys: a row's decision buttons show which one has the focus, Enter
  // opens the comment dialog of that row, Esc closes it and the focus is where it was; a
  // column heading sorts on Enter.
  void approvalTableByKeys() {
    KeyboardWindow screen(1280, Brightness::Light);
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/approval"));
    QTRY_VERIFY(screen.shown("approvalRejectButton"));
    QVERIFY(screen.idle());

    QVERIFY(screen.tabTo("approvalRejectButton"));
    QQuickItem* reject = screen.focused();
    QVERIFY(shownRing(reject));
    screen.key(Qt::Key_Return);
    QTRY_VERIFY(screen.shown("approvalCommentField"));
    screen.key(Qt::Key_Escape);
    QTRY_VERIFY(!screen.shown("approvalCommentField"));
    QTRY_COMPARE(screen.focused(), reject);
    QVERIFY(shownRing(reject));
    screen.saveShot(QStringLiteral("approval_reject_focused.png"));

    QVERIFY(screen.tabTo("sortArea"));
    QQuickItem* heading = screen.focused();
    QVERIFY(shownRing(heading));
    QQuickItem* label = itemNamed(heading->parentItem(), QStringLiteral("headingLabel"));
    QVERIFY(label);
    const QColor before = label->property("color").value<QColor>();
    screen.key(Qt::Key_Return);
    QTRY_VERIFY(label->property("color").value<QColor>() != before);
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // After a request is approved by keys, the focus goes on to the approve button of the next
  // pending request, with its ring, and the next Tab stays in the list: the worker goes on down
  // the list instead of starting again at the rail. The same for the wide table's rows and the
  // narrow layout's cards.
  void approvingGoesOnToTheNextRequest_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("list");
    QTest::newRow("wide table") << 1280 << "approvalTable";
    QTest::newRow("narrow cards") << 420 << "approvalCards";
  }
  void approvingGoesOnToTheNextRequest() {
    QFETCH(int, width);
    QFETCH(QString, list);
    KeyboardWindow screen(width, Brightness::Light);
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/approval"));
    QTRY_VERIFY(screen.shown("approvalApproveButton"));
    QVERIFY(screen.idle());
    const auto requestOf = [](QQuickItem* button) {
      return button && button->parentItem() ? button->parentItem()->property("idText").toString()
                                            : QString();
    };

    QVERIFY(screen.tabTo("approvalApproveButton"));
    const QString first = requestOf(screen.focused());
    QVERIFY(!first.isEmpty());
    // Its last step: approving it ends it.
    FakeStore& store = screen.client.server().store();
    QJsonObject request = *store.find(QStringLiteral("approvalRequests"), first.toLongLong());
    request.insert("totalSteps", request.value("currentStep"));
    store.update(QStringLiteral("approvalRequests"), request);
    screen.key(Qt::Key_Return);
    QTRY_VERIFY(screen.shown("approvalCommentField"));
    QTRY_VERIFY(screen.focused() == screen.shown("approvalCommentField"));
    screen.key(Qt::Key_Return);
    QTRY_COMPARE(screen.calls("POST", "/app/v1/approvals:approve"), 1);
    QTRY_COMPARE(store.find(QStringLiteral("approvalRequests"), first.toLongLong())
                     ->value("status")
                     .toString(),
                 QString("APPROVED"));
    QTRY_VERIFY(screen.focused() && screen.focused()->objectName() == "approvalApproveButton" &&
                requestOf(screen.focused()) != first);
    QVERIFY(screen.idle());
    QVERIFY(screen.isShown(screen.focused()));
    QVERIFY(shownRing(screen.focused()));
    QQuickItem* holder = screen.shown(list);
    QVERIFY(holder);
    screen.key(Qt::Key_Tab);
    QVERIFY(screen.focused() && holder->isAncestorOf(screen.focused()));
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The rows-per-page menu by keys: Enter on the footer's size opens every offered size inside
  // the window with the chosen one focused and its ring shown; the arrows and Tab move between
  // them, showing the ring; Enter chooses, closes the menu and gives the focus back to the size
  // button.
  void rowsPerPageMenuByKeys() {
    KeyboardWindow screen(1280, Brightness::Light);
    QVERIFY(screen.window);
    // Tall enough for a table that offers 10 and 20 rows a page.
    screen.window->resize(1280, 1500);
    screen.app->router()->go(QStringLiteral("/approval"));
    QTRY_VERIFY(screen.shown("tableRow0"));
    QVERIFY(screen.idle());
    QVERIFY(screen.tabTo("pageSizeButton", 200));
    QQuickItem* button = screen.focused();
    QCOMPARE(button->property("text").toString(), QString("20"));

    screen.key(Qt::Key_Return);
    QQuickItem* ten = nullptr;
    QQuickItem* twenty = nullptr;
    QTRY_VERIFY((ten = screen.shown("pageSize10")) && (twenty = screen.shown("pageSize20")));
    QVERIFY(screen.idle());
    QVERIFY(screen.isShown(ten, true));
    QVERIFY(screen.isShown(twenty, true));
    QTRY_COMPARE(screen.focused(), twenty);
    // The entry that holds the keys shows it from the moment the menu is open.
    QTRY_COMPARE(ringFault(screen, twenty), QString());
    screen.saveShot(QStringLiteral("rows_per_page_menu.png"));

    screen.key(Qt::Key_Up);
    QTRY_COMPARE(screen.focused(), ten);
    QCOMPARE(ringFault(screen, ten), QString());
    screen.key(Qt::Key_Tab);
    QTRY_COMPARE(screen.focused(), twenty);
    QCOMPARE(ringFault(screen, twenty), QString());
    screen.key(Qt::Key_Backtab);
    QTRY_COMPARE(screen.focused(), ten);
    screen.key(Qt::Key_Return);
    QTRY_VERIFY(!screen.shown("pageSize10"));
    QCOMPARE(button->property("text").toString(), QString("10"));
    QVERIFY(screen.shown("tableRow9"));
    QVERIFY(!screen.shown("tableRow10"));
    QTRY_COMPARE(screen.focused(), button);
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The serial look-up's links and history rows are Tab stops in reading order that show their
  // ring: Enter on a history row looks its number up again, Enter on a link opens the record.
  void serialLinksAndHistoryByKeys() {
    KeyboardWindow screen(1280, Brightness::Light);
    QVERIFY(screen.window);
    AppRouter* router = screen.app->router();
    router->go(QStringLiteral("/wms/serial"));
    QTRY_VERIFY(screen.focused() && screen.focused()->objectName() == "serialFieldWide");
    QVERIFY(screen.idle());
    // Each look-up is answered before the next is typed: a newer look-up overtakes an older one
    // still on its way, which then never reaches the history.
    int looked = 0;
    for (const QString& number : {QStringLiteral("SN-SPK-0001"), QStringLiteral("SN-SPK-0002")}) {
      screen.typeKeys(number, true);
      const QString row = QStringLiteral("serialHistoryRow%1").arg(looked++);
      QTRY_VERIFY(screen.present(row));
    }
    QTRY_VERIFY(screen.shown("serialPickingLink"));
    QVERIFY(screen.idle());

    QStringList order;
    QSet<QQuickItem*> seen;
    for (int i = 0; i < 60; ++i) {
      screen.key(Qt::Key_Tab);
      QQuickItem* item = screen.focused();
      if (!item || seen.contains(item)) break;
      seen.insert(item);
      const QString name = item->objectName();
      if (name.startsWith("serialHistoryRow") || name.endsWith("Link")) {
        order << name;
        QCOMPARE(ringFault(screen, item), QString());
      }
    }
    const QStringList expected{"serialAsnLink", "serialPickingLink", "serialHistoryRow0",
                               "serialHistoryRow1"};
    QCOMPARE(order, expected);

    // The older look-up, by keys: the record shown is that number's again.
    QVERIFY(screen.tabTo("serialHistoryRow1"));
    screen.key(Qt::Key_Return);
    // The record shown goes as the look-up starts: the older number's record, with its receipt
    // link and no picking link, is there only once the answer is.
    QTRY_VERIFY(screen.shown("serialAsnLink") && !screen.shown("serialPickingLink"));

    QVERIFY(screen.tabTo("serialAsnLink"));
    screen.key(Qt::Key_Return);
    QTRY_VERIFY(router->location().startsWith(QStringLiteral("/wms/asn/detail/")));
    QVERIFY(screen.settled({}));
    // Esc comes back to the look-up, with its record and history as they were.
    QVERIFY(screen.idle());
    screen.key(Qt::Key_Escape);
    QTRY_COMPARE(router->location(), QStringLiteral("/wms/serial"));
    QVERIFY(screen.idle());
    QTRY_VERIFY(screen.shown("serialAsnLink"));
    QVERIFY(screen.present("serialHistoryRow1"));
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Starting the enrolment by keys puts the focus in the code field that it reveals, where the
  // worker types the authenticator's code; the next Tab reaches its OK.
  void mfaEnrolmentGoesOnInTheCodeField() {
    KeyboardWindow screen(420, Brightness::Light);
    QVERIFY(screen.window);
    screen.app->router()->push(QStringLiteral("/profile/mfa"));
    QTRY_VERIFY(screen.shown("mfaStartEnroll"));
    QVERIFY(screen.idle());
    QVERIFY(screen.tabTo("mfaStartEnroll"));
    screen.key(Qt::Key_Return);
    QTRY_VERIFY(screen.shown("mfaCodeField"));
    QTRY_COMPARE(screen.focused(), screen.shown("mfaCodeField"));
    screen.typeKeys(QStringLiteral("12"));
    QCOMPARE(screen.shown("mfaCodeField")->property("text").toString(), QString("12"));
    screen.key(Qt::Key_Tab);
    QCOMPARE(screen.focused(), screen.shown("mfaCodeOk"));
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A dialog opens with its first input focused, every time: also when the worker had tabbed to
  // its buttons before closing it last, so Enter never confirms an empty comment by chance.
  void dialogOpensInItsFirstInput_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("input");
    QTest::newRow("decision comment") << "/approval"
                                      << "approvalRejectButton"
                                      << "approvalCommentField";
    QTest::newRow("profile info") << "/profile"
                                  << "editInfoButton"
                                  << "nicknameField";
  }
  void dialogOpensInItsFirstInput() {
    QFETCH(QString, location);
    QFETCH(QString, opener);
    QFETCH(QString, input);
    KeyboardWindow screen(1280, Brightness::Light);
    QVERIFY(screen.window);
    screen.app->router()->push(location);
    QTRY_VERIFY(screen.shown(opener));
    QVERIFY(screen.idle());
    QVERIFY(screen.tabTo(opener));
    for (int round = 0; round < 2; ++round) {
      screen.key(Qt::Key_Return);
      QTRY_VERIFY(screen.shown(input));
      QVERIFY(screen.idle());
      QTRY_COMPARE(screen.focused(), screen.shown(input));
      // Away from the input, then closed.
      screen.key(Qt::Key_Tab);
      screen.key(Qt::Key_Tab);
      QVERIFY(screen.focused() != screen.shown(input));
      screen.key(Qt::Key_Escape);
      QTRY_VERIFY(!screen.shown(input));
      QVERIFY(screen.idle());
      QTRY_COMPARE(screen.focused()->objectName(), opener);
    }
    QVERIFY(screen.settled({}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The first column's heading starts where its cells' texts do, as every other heading does.
  void firstHeadingLinesUpWithItsCells_data() {
    QTest::addColumn<QString>("location");
    QTest::newRow("approvals") << "/approval";
    QTest::newRow("tasks") << "/wms/tasks";
  }
  void firstHeadingLinesUpWithItsCells() {
    QFETCH(QString, location);
    KeyboardWindow screen(1280, Brightness::Light);
    QVERIFY(screen.window);
    screen.app->router()->go(location);
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = screen.shown("tableRow0")));
    QVERIFY(screen.idle());
    QQuickItem* heading = screen.shown("heading0");
    QVERIFY(heading);
    QQuickItem* label = itemNamed(heading, QStringLiteral("headingLabel"));
    QVERIFY(label);
    // The first cell's text: the first text drawn in the row.
    QQuickItem* text = nullptr;
    const std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
      for (QQuickItem* child : item->childItems()) {
        if (text) return;
        if (child->isVisible() && child->inherits("QQuickText") &&
            !child->property("text").toString().isEmpty())
          text = child;
        else if (child->isVisible())
          find(child);
      }
    };
    find(row);
    QVERIFY(text);
    QCOMPARE(label->mapToScene(QPointF(0, 0)).x(), text->mapToScene(QPointF(0, 0)).x());
    QVERIFY(screen.settled({}));
  }
};

QTEST_MAIN(TestKeyboardControls)
#include "tst_keyboard_controls.moc"
