#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "core/l10n/app_localization_delegate.h"
#include "core/l10n/catalog_lookup.h"
#include "core/themes/theme_controller.h"
#include "core/widgets/table/entity_table_rules.h"
#include "core/widgets/table/wide_entity_table_controller.h"
#include "features/approval/data/approval_repository_impl.h"
#include "features/approval/domain/approval_models.h"
#include "features/approval/presentation/approval_presentation.h"
#include "features/dict/data/dict_repository_impl.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/app/item_search.h"

namespace {

const QString kApprovals = QStringLiteral("approvalRequests");

// The signed-in application on the approvals list against the demo server, its window `width`
// wide, in the language the test chose. Collects the engine's warnings.
struct Pages : DemoAppWindow {
  explicit Pages(int width)
      : DemoAppWindow(
            width, 720, Brightness::Light, QLocale(CatalogLookup::shared().currentLocale()).name(),
            [](DemoClient& c) {
              ServiceRegistry& r = c.registry();
              r.registerLazySingleton<DictRepository>([&r] { return createDictRepositoryImpl(r); });
              r.registerLazySingleton<ApprovalRepository>(
                  [&r] { return createApprovalRepositoryImpl(r); });
            }) {
    if (window) app->router()->go(QStringLiteral("/approval"));
  }
  ~Pages() {
    // Lets the answers to calls still on their way (a reload after a decision) arrive: the
    // HTTP client must not go with requests in flight while its registry is being torn down.
    if (!QTest::qWaitFor([this] { return client.callsInFlight() == 0; }, kWaitMs))
      qWarning("approval pages: calls still on their way at the end");
  }

  AppRouter& router() const { return *app->router(); }
  // The visible item of that name below `root`, or null.
  static QQuickItem* shownIn(QQuickItem* root, const QString& name) {
    QQuickItem* found = itemNamed(root, name, true);
    return found && found->width() > 0 && found->height() > 0 ? found : nullptr;
  }

  // Answers the comment dialog with `comment`.
  bool confirmComment(const QString& comment) const {
    QQuickItem* field = nullptr;
    if (!QTest::qWaitFor([&] { return (field = present("approvalCommentField")) != nullptr; },
                         kWaitMs))
      return false;
    field->setProperty("text", comment);
    QQuickItem* confirm = present("approvalCommentConfirm");
    // Pressed by its signal: the dialog may still be scaling in.
    return confirm && QMetaObject::invokeMethod(confirm, "clicked");
  }
  QString statusOf(qint64 id) {
    return client.server().store().find(kApprovals, id)->value("status").toString();
  }
  // The first card of a pending request, with its id.
  QQuickItem* pendingCard(qint64* id) const {
    for (int i = 0; i < 20; ++i) {
      QQuickItem* card = present(QStringLiteral("approvalCard%1").arg(i));
      if (card && card->property("pending").toBool()) {
        *id = card->property("idText").toString().toLongLong();
        return card;
      }
    }
    return nullptr;
  }
  ApprovalInfo recordOf(qint64 id) {
    const auto found = client.server().store().find(kApprovals, id);
    ApprovalInfo info;
    info.id = id;
    info.title = found->value("title").toString();
    info.bizType = found->value("bizType").toString();
    info.bizRef = found->value("bizRef").toString();
    info.summary = found->value("summary").toString();
    info.status = found->value("status").toString();
    info.totalSteps = found->value("totalSteps").toInt();
    info.currentStep = found->value("currentStep").toInt();
    info.createdAt = found->value("createdAt").toString();
    info.applicantId = found->value("applicantId").toString().toLongLong();
    return info;
  }
  void openDetail(const ApprovalInfo& info) {
    router().push(QStringLiteral("/approval/detail/%1").arg(info.id), QVariant::fromValue(info));
  }

  // Every shown table row: its reference text, and what its cells show of a record: the ids the
  // cells read, the status tag, the step tag and whether the decision buttons show.
  struct TableRowSeen {
    QString ref;
    QStringList cellIds;
    QString status;
    QString step;
    bool decisions = false;
    QQuickItem* approve = nullptr;
  };
  QList<TableRowSeen> tableRows() const {
    QList<TableRowSeen> out;
    for (int i = 0; i < 50; ++i) {
      QQuickItem* row = present(QStringLiteral("tableRow%1").arg(i));
      if (!row) break;
      TableRowSeen seen;
      seen.ref = row->property("cells").toList().value(2).toString();
      collectCells(row, seen);
      out << seen;
    }
    return out;
  }
  static void collectCells(QQuickItem* item, TableRowSeen& seen) {
    for (QQuickItem* child : item->childItems()) {
      const QVariant info = child->property("info");
      if (info.isValid()) {
        const QVariantMap map = info.toMap();
        seen.cellIds << map.value("idText").toString();
        const int column = child->property("column").toInt();
        if (column == 4) seen.status = map.value("statusLabel").toString();
        if (column == 0) seen.step = map.value("stepText").toString();
      }
      if (child->objectName() == QLatin1String("approvalApproveButton") && child->isVisible()) {
        seen.decisions = true;
        seen.approve = child;
      }
      collectCells(child, seen);
    }
  }
  // Every shown row's cells read the record the row's reference belongs to, and show its status,
  // step and decisions.
  QString rowsMismatch() {
    const QList<TableRowSeen> rows = tableRows();
    if (rows.isEmpty()) return QStringLiteral("no rows");
    for (const TableRowSeen& row : rows) {
      const auto record = client.server().store().findBy(kApprovals, "bizRef", row.ref);
      if (!record) return row.ref + QStringLiteral(": no such record");
      const QString id = record->value("id").toString();
      QStringList cellIds = row.cellIds;
      cellIds.removeDuplicates();
      if (cellIds != QStringList{id})
        return row.ref + QStringLiteral(": cells read ") + cellIds.join(',');
      const ApprovalInfo info = recordOf(id.toLongLong());
      if (row.status != approval_presentation::statusLabel(info.status))
        return row.ref + QStringLiteral(": status ") + row.status;
      if (row.step != approval_presentation::stepText(info))
        return row.ref + QStringLiteral(": step ") + row.step;
      if (row.decisions != info.isPending())
        return row.ref + QStringLiteral(": decisions shown ") + QString::number(row.decisions);
    }
    return {};
  }
};

}  // namespace

// The approvals pages in a real engine, over the demo server.
class TestApprovalPages : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { AppLocalizationDelegate::load(QLocale(QStringLiteral("zh_CN"))); }

  void cardsBelowTheWideBreakpointTheTableFromIt_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("table");
    QTest::newRow("599") << 599 << false;
    QTest::newRow("600") << 600 << true;
  }
  void cardsBelowTheWideBreakpointTheTableFromIt() {
    QFETCH(int, width);
    QFETCH(bool, table);
    Pages p(width);
    QVERIFY(p.window);
    QTRY_VERIFY(p.present(table ? "approvalTable" : "approvalCards"));
    QVERIFY(!p.present(table ? "approvalCards" : "approvalTable"));
    if (table) QTRY_VERIFY(p.present("tableRow0"));
    // An opening makes only the layout it shows.
    QQuickItem* content = p.window->contentItem();
    QVERIFY(!itemNamed(content, table ? "approvalNarrow" : "approvalWide"));

    // Across the breakpoint and back, each layout is made once and kept: the table keeps the
    // sorting it was given.
    const auto tableController = [&p]() -> WideEntityTableController* {
      QQuickItem* shown = p.present("approvalTable");
      return shown ? shown->property("controller").value<WideEntityTableController*>() : nullptr;
    };
    if (table) {
      QVERIFY(tableController());
      tableController()->tapHeading(1);
    }
    p.window->setWidth(table ? 599 : 600);
    QTRY_VERIFY(p.present(table ? "approvalCards" : "approvalTable"));
    p.window->setWidth(width);
    QTRY_VERIFY(p.present(table ? "approvalTable" : "approvalCards"));
    QVERIFY(itemNamed(content, "approvalNarrow") && itemNamed(content, "approvalWide"));
    if (table) QCOMPARE(tableController()->sortColumn(), 1);
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
  }

  void chipsLieWholeInTheWindow_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("width");
    QTest::newRow("narrow English") << "en_US" << 420;
    QTest::newRow("narrow Chinese") << "zh_CN" << 420;
    QTest::newRow("narrowest English") << "en_US" << 360;
    QTest::newRow("wide English") << "en_US" << 1280;
  }
  // Every status chip reads whole, and lies clear of the window's edges by more than its focus
  // ring: none runs against the edge or is cut by it, whatever the language's words.
  void chipsLieWholeInTheWindow() {
    QFETCH(QString, locale);
    QFETCH(int, width);
    AppLocalizationDelegate::load(QLocale(locale));
    Pages p(width);
    QVERIFY(p.window);
    QTRY_VERIFY(p.present(width > 600 ? "tableRow0" : "approvalCard0"));
    QVERIFY(p.idle());
    for (int i = 0; i < 5; ++i) {
      QQuickItem* chip = p.present(QStringLiteral("approvalFilter%1").arg(i));
      QVERIFY(chip);
      const QRectF box = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
      const QString text = chip->property("text").toString();
      QVERIFY2(box.left() >= 8 && box.right() <= p.window->width() - 8,
               qPrintable(QStringLiteral("%1 from %2 to %3 of %4")
                              .arg(text)
                              .arg(box.left())
                              .arg(box.right())
                              .arg(p.window->width())));
      auto* label = chip->property("contentItem").value<QQuickItem*>();
      QVERIFY(label);
      QVERIFY2(!label->property("truncated").toBool(), qPrintable(text));
    }
  }

  void statusAndDecisionsLieInTheWindow_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("width");
    QTest::newRow("600 Chinese") << "zh_CN" << 600;
    QTest::newRow("600 English") << "en_US" << 600;
    QTest::newRow("800 Chinese") << "zh_CN" << 800;
    QTest::newRow("800 English") << "en_US" << 800;
    QTest::newRow("1280 English") << "en_US" << 1280;
  }
  // From the table's first width on, every row's status reads whole and its decisions lie inside
  // the window, with no sideways scrolling: the other columns give way. Each title keeps some of
  // its text.
  void statusAndDecisionsLieInTheWindow() {
    QFETCH(QString, locale);
    QFETCH(int, width);
    AppLocalizationDelegate::load(QLocale(locale));
    Pages p(width);
    QVERIFY(p.window);
    QTRY_VERIFY(p.present("tableRow0"));
    QVERIFY(p.idle());
    auto* table =
        p.present("approvalTable")->property("controller").value<WideEntityTableController*>();
    QVERIFY(table);
    QVERIFY2(
        table->tableWidth() <= table->availableWidth(),
        qPrintable(
            QStringLiteral("%1 wide in %2").arg(table->tableWidth()).arg(table->availableWidth())));
    QQuickItem* area = p.present("tableArea");
    const qreal right =
        std::min<qreal>(p.window->width(), area->mapToScene(QPointF(area->width(), 0)).x());
    const auto inside = [&](QQuickItem* item) {
      const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
      return box.left() >= 0 && box.right() <= right + 0.5;
    };
    for (const char* heading : {"heading4", "heading6"}) {
      QQuickItem* shown = p.present(QLatin1String(heading));
      QVERIFY2(shown && inside(shown), heading);
    }
    int decisions = 0;
    for (int i = 0; QQuickItem* row = p.present(QStringLiteral("tableRow%1").arg(i)); ++i) {
      // The request's title keeps some of its text beside the step tag, however narrow.
      QQuickItem* title = Pages::shownIn(row, "approvalTitleText");
      QVERIFY(title);
      const qreal inner = title->parentItem()->width();  // the cell's row, inside its padding
      QVERIFY2(title->width() >=
                   std::min({EntityTableRules::kLeastText, title->implicitWidth(), inner}) - 0.5,
               qPrintable(QStringLiteral("title of row %1 %2 wide").arg(i).arg(title->width())));
      QQuickItem* pill = Pages::shownIn(row, "statusPill");
      QVERIFY(pill);
      QVERIFY2(inside(pill), qPrintable(QStringLiteral("status of row %1").arg(i)));
      for (QQuickItem* child : pill->parentItem()->childItems())
        QVERIFY2(!child->property("truncated").toBool(),
                 qPrintable(child->property("text").toString()));
      for (const char* button : {"approvalRejectButton", "approvalApproveButton"}) {
        if (QQuickItem* shown = Pages::shownIn(row, QLatin1String(button))) {
          QVERIFY2(inside(shown), qPrintable(QStringLiteral("%1 of row %2").arg(button).arg(i)));
          ++decisions;
        }
      }
    }
    p.saveShot(QStringLiteral("approval_table_%1_%2.png").arg(width).arg(locale));
    QVERIFY(decisions > 0);
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
  }

  // The wide table's status, step tag and decisions follow the row's own record when the rows are
  // replaced (a filter chip, a reload after a decision, a language switch), and a decision on
  // row N goes to row N's record, ids beyond 32 and 53 bits included.
  void tableCellsFollowTheirRows() {
    Pages p(1280);
    QJsonArray huge;
    const qint64 ids[] = {2147483649, 9007199254740993, 9007199254740995};
    for (int i = 0; i < 3; ++i) {
      QJsonObject r = *p.client.server().store().find(kApprovals, 5001 + i);
      r.insert("id", QString::number(ids[i]));
      r.insert("bizRef", QStringLiteral("AP-2026-%1").arg(i + 1));
      r.insert("status", i == 1 ? "APPROVED" : "PENDING");
      r.insert("currentStep", 1);
      r.insert("totalSteps", i == 2 ? 2 : 1);  // one decision approves, but for the step tag
      huge.append(r);
    }
    p.client.server().store().load({{kApprovals, huge}});
    QTRY_VERIFY(p.present("tableRow0"));
    QTRY_COMPARE(p.rowsMismatch(), QString());

    p.click(p.present("approvalFilter1"));  // pending only: the rows move up
    QTRY_VERIFY(p.tableRows().value(1).ref == "AP-2026-1");
    QTRY_COMPARE(p.rowsMismatch(), QString());

    const QList<Pages::TableRowSeen> rows = p.tableRows();
    QCOMPARE(rows[0].ref, QStringLiteral("AP-2026-3"));
    QVERIFY(rows[1].approve);
    // Pressed by its signal: the cell sits in a row that may still be moving into place.
    QMetaObject::invokeMethod(rows[1].approve, "clicked");
    // The dialog names the request it decides.
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = p.present("approvalCommentField")));
    QObject* dialog = field;
    while (dialog && !dialog->inherits("QQuickDialog")) dialog = dialog->parent();
    QVERIFY(dialog);
    QCOMPARE(dialog->property("title").toString(), S::of().approvalApproveTitle("AP-2026-1"));
    QVERIFY(p.confirmComment(QStringLiteral("ok")));
    QTRY_COMPARE(p.statusOf(2147483649), QString("APPROVED"));
    QCOMPARE(p.statusOf(9007199254740995), QString("PENDING"));
    QTRY_VERIFY(p.tableRows().value(1).ref != "AP-2026-1");
    QTRY_COMPARE(p.rowsMismatch(), QString());

    AppLocalizationDelegate::load(QLocale(QStringLiteral("en_US")));
    QTRY_COMPARE(p.rowsMismatch(), QString());
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
  }

  // A decision on a narrow card: the comment dialog, the call, the reloaded card.
  void approveOnANarrowCard() {
    Pages p(420);
    qint64 id = 0;
    QQuickItem* card = nullptr;
    QTRY_VERIFY((card = p.pendingCard(&id)));
    QQuickItem* approve = p.shownIn(card, "approvalApproveButton");
    QVERIFY(approve);
    p.click(approve);
    QVERIFY(p.confirmComment(QStringLiteral("  同意  ")));
    QTRY_COMPARE(p.statusOf(id), QString("APPROVED"));
    QCOMPARE(p.client.server().store().find(kApprovals, id)->value("comment").toString(),
             QString("同意"));
    QTRY_VERIFY(!card->property("pending").toBool());
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
  }

  // Keyboard only: the decision button that opened the comment dialog has the focus again once
  // the dialog is dismissed, and once a refused decision has enabled it again.
  void decisionButtonKeepsTheFocus_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("cards") << 420;
    QTest::newRow("table") << 1280;
  }
  void decisionButtonKeepsTheFocus() {
    QFETCH(int, width);
    Pages p(width);
    qint64 id = 0;
    QQuickItem* approve = nullptr;
    if (width < 600) {
      QQuickItem* card = nullptr;
      QTRY_VERIFY((card = p.pendingCard(&id)));
      approve = p.shownIn(card, "approvalApproveButton");
    } else {
      QTRY_VERIFY(!p.tableRows().isEmpty());
      for (const Pages::TableRowSeen& row : p.tableRows()) {
        if (!row.approve) continue;
        approve = row.approve;
        id = row.cellIds.value(0).toLongLong();
        break;
      }
    }
    QVERIFY(approve);
    QVERIFY(p.idle());
    approve->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(p.window, Qt::Key_Return);
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = p.present("approvalCommentField")) && field->hasActiveFocus());
    QTest::keyClick(p.window, Qt::Key_Escape);
    QTRY_VERIFY(!p.present("approvalCommentField"));
    QTRY_VERIFY(approve->hasActiveFocus());

    FakeWmsServer::Fault fault;
    fault.status = 400;
    p.client.server().scriptFault(QStringLiteral("/app/v1/approvals:approve"), fault);
    QTest::keyClick(p.window, Qt::Key_Return);
    QTRY_VERIFY((field = p.present("approvalCommentField")) && field->hasActiveFocus());
    p.typeKeys(QStringLiteral("ok"));
    QTest::keyClick(p.window, Qt::Key_Return);
    QTRY_COMPARE(p.app->snackBars()->text(), S::of().approvalActionRejected());
    QTRY_VERIFY(approve->isEnabled() && approve->hasActiveFocus());
    QCOMPARE(p.statusOf(id), QString("PENDING"));
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
  }

  void cancelByALongPress() {
    Pages p(420);
    qint64 id = 0;
    QQuickItem* card = nullptr;
    QTRY_VERIFY((card = p.pendingCard(&id)));
    QMetaObject::invokeMethod(card, "longPressed");
    QQuickItem* accept = nullptr;
    QTRY_VERIFY((accept = p.present("confirmAccept")));
    QMetaObject::invokeMethod(accept, "clicked");
    QTRY_COMPARE(p.statusOf(id), QString("CANCELLED"));
  }

  // Reject on the detail page: the page closes at once; a refused reject says so on the window,
  // since the page that started it has gone.
  void rejectOnTheDetailPage_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("done") << false;
    QTest::newRow("refused") << true;
  }
  void rejectOnTheDetailPage() {
    QFETCH(bool, refused);
    Pages p(420);
    qint64 id = 0;
    QQuickItem* card = nullptr;
    QTRY_VERIFY((card = p.pendingCard(&id)));
    QMetaObject::invokeMethod(card, "tapped");
    QTRY_COMPARE(p.router().location(), QStringLiteral("/approval/detail/%1").arg(id));
    QQuickItem* reject = nullptr;
    QTRY_VERIFY((reject = p.present("approvalDetailReject")));
    if (refused) {
      FakeWmsServer::Fault fault;
      fault.status = 400;
      p.client.server().scriptFault(QStringLiteral("/app/v1/approvals:reject"), fault);
    }
    QMetaObject::invokeMethod(reject, "clicked");
    QVERIFY(p.confirmComment(QString()));
    QTRY_COMPARE(p.router().location(), QString("/approval"));
    if (refused) {
      QTRY_COMPARE(p.app->snackBars()->text(), S::of().approvalActionRejected());
      QCOMPARE(p.app->snackBars()->kind(), SnackBarQueue::Kind::Warning);
      QCOMPARE(p.statusOf(id), QString("PENDING"));
    } else {
      QTRY_COMPARE(p.statusOf(id), QString("REJECTED"));
      QVERIFY(!p.app->snackBars()->showing());
    }
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
  }

  void onlyAPendingRequestOffersItsDecisions_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("row");
    QTest::newRow("narrow") << 599 << "approvalDetailActionsNarrow";
    QTest::newRow("wide") << 1280 << "approvalDetailActionsWide";
  }
  void onlyAPendingRequestOffersItsDecisions() {
    QFETCH(int, width);
    QFETCH(QString, row);
    Pages p(width);
    for (const char* status : {"PENDING", "APPROVED"}) {
      ApprovalInfo info = p.recordOf(5003);
      info.status = QString::fromLatin1(status);
      p.openDetail(info);
      QTRY_VERIFY(p.present("approvalDetailStatus"));
      QCOMPARE(p.present(row) != nullptr, info.isPending());
      p.router().maybePop();
      QTRY_COMPARE(p.router().location(), QString("/approval"));
    }
    QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
  }

  // Entered without its record, the detail location shows the list.
  void theDetailWithoutItsRecordShowsTheList() {
    Pages p(1280);
    QTRY_VERIFY(p.present("tableRow0"));
    p.router().go(QStringLiteral("/approval/detail/5003"));
    QCOMPARE(p.router().top()->shows(), QString("approval"));
    QTRY_VERIFY(p.present("tableRow0"));
    QVERIFY(!p.present("approvalDetailStatus"));
  }

  // With TARVOLT_SCREENSHOT_DIR set: the pages in both layouts, themes and languages.
  void pictures() {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("TARVOLT_SCREENSHOT_DIR is not set");
    QDir().mkpath(dir);
    for (const char* locale : {"zh_CN", "en_US"}) {
      AppLocalizationDelegate::load(QLocale(QString::fromLatin1(locale)));
      for (bool dark : {false, true}) {
        for (int width : {420, 1280}) {
          Pages p(width);
          p.client.registry().get<ThemeController>().apply(
              dark ? Brightness::Dark : Brightness::Light, kDefaultSeedColor);
          const QString tag = QStringLiteral("%1_%2_%3")
                                  .arg(QString::fromLatin1(locale), dark ? "dark" : "light",
                                       QString::number(width));
          QTRY_VERIFY(p.present(width > 600 ? "tableRow0" : "approvalCard0"));
          QVERIFY(p.idle());
          QVERIFY(p.window->grabWindow().save(dir + "/approvals_" + tag + ".png"));
          p.openDetail(p.recordOf(5001));
          QTRY_VERIFY(p.present("approvalDetailStatus"));
          QVERIFY(p.idle());
          QVERIFY(p.window->grabWindow().save(dir + "/approval_detail_" + tag + ".png"));
        }
      }
    }
  }
};

QTEST_MAIN(TestApprovalPages)
#include "tst_approval_pages.moc"
