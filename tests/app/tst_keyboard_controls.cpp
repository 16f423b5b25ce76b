#include <QJsonObject>
#include <QtTest>
#include <functional>

#include "support/app/item_search.h"
#include "support/app/keyboard_window.h"

// The controls a keyboard-only user reaches on particular pages: the profile's rows, the rail,
// the approvals table's decisions and headings.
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
  // pending request, with its ring, and the next Tab stays in the table: the worker goes on
  // down the list instead of starting again at the rail.
  void approvingGoesOnToTheNextRequest() {
    KeyboardWindow screen(1280, Brightness::Light);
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
    QVERIFY(shownRing(screen.focused()));
    QQuickItem* table = screen.shown("approvalTable");
    QVERIFY(table);
    screen.key(Qt::Key_Tab);
    QVERIFY(screen.focused() && table->isAncestorOf(screen.focused()));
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
