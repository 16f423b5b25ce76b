#include <QtTest>

#include "app_router/app_router.h"
#include "support/app_router/fake_page_bindings.h"

namespace {

// What a navigator shows: the route names of its pages, bottom first.
QStringList namesOf(const PageStack* stack) {
  QStringList out;
  for (const PageEntry* e : stack->pages()) out << e->shows();
  return out;
}

QCoro::Task<void> capture(QCoro::Task<QVariant> task, std::optional<QVariant>* out) {
  *out = co_await std::move(task);
}

bool closed(QObject* holder) {
  return static_cast<StateHolder*>(holder)->isClosed();
}

void flushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A router over fake bindings, with a login state the test flips.
struct Fixture {
  explicit Fixture(bool signedInFirst = true, AppRouter::Options options = {})
      : signedIn(signedInFirst) {
    options.hasLogin = [this] { return this->signedIn; };
    options.bindings = &fakes.bindings;
    router = std::make_unique<AppRouter>(std::move(options));
  }
  void setSignedIn(bool value) {
    signedIn = value;
    router->refresh();
  }
  FakeHolder* holderOfTop() { return qobject_cast<FakeHolder*>(router->top()->holder()); }

  FakePageBindings fakes;
  bool signedIn;
  std::unique_ptr<AppRouter> router;
};

}  // namespace

class TestAppRouter : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Every route of the table: the pages of the navigator that shows it, its identifier and
  // what happens to its state holder on the page's first read.
  void routeTable_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QVariant>("extra");
    QTest::addColumn<int>("branch");  // -1: root navigator
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("holder");  // none, shared, made, loaded, opened:<id>

    const QVariant none;
    const QVariant record = QVariantMap{{"id", "7"}};
    auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    row("scan") << "/scan" << none << -1 << QStringList{"scan"} << "0"
                << "none";
    row("profile") << "/profile" << none << -1 << QStringList{"profile"} << "0"
                   << "loaded";
    row("mfa") << "/profile/mfa" << none << -1 << QStringList{"profile", "mfa"} << "0"
               << "loaded";
    row("notifications") << "/notifications" << none << -1 << QStringList{"notifications"} << "0"
                         << "shared";
    row("home") << "/" << none << 0 << QStringList{"home"} << "0"
                << "loaded";
    row("approval") << "/approval" << none << 1 << QStringList{"approval"} << "0"
                    << "loaded";
    row("approval detail") << "/approval/detail/7" << record << 1
                           << QStringList{"approval", "approvalDetail"} << "7"
                           << "none";
    row("approval detail, no record")
        << "/approval/detail/7" << none << 1 << QStringList{"approval", "approval"} << "7"
        << "loaded";
    row("approval detail, other extra")
        << "/approval/detail/7" << QVariant(7) << 1 << QStringList{"approval", "approval"} << "7"
        << "loaded";
    row("wms") << "/wms" << none << 2 << QStringList{"wms"} << "0"
               << "loaded";
    row("outbound with number") << "/wms/outbound?number=SO-1" << none << 2
                                << QStringList{"wms", "outbound"} << "0"
                                << "loaded";
    row("wave") << "/wms/wave" << none << 2 << QStringList{"wms", "wave"} << "0"
                << "loaded";
    row("wave detail") << "/wms/wave/detail/5" << none << 2
                       << QStringList{"wms", "wave", "waveDetail"} << "5"
                       << "made";
    row("cycle count") << "/wms/count" << none << 2 << QStringList{"wms", "cycleCount"} << "0"
                       << "made";
    row("tasks") << "/wms/tasks" << none << 2 << QStringList{"wms", "tasks"} << "0"
                 << "loaded";
    row("rma") << "/wms/rma" << none << 2 << QStringList{"wms", "rma"} << "0"
               << "loaded";
    row("rma detail") << "/wms/rma/detail" << QVariant(12) << 2
                      << QStringList{"wms", "rma", "rmaDetail"} << "12"
                      << "opened:12";
    row("rma detail, no id") << "/wms/rma/detail" << none << 2 << QStringList{"wms", "rma", "rma"}
                             << "0"
                             << "loaded";
    row("loading") << "/wms/loading" << none << 2 << QStringList{"wms", "loading"} << "0"
                   << "loaded";
    row("loading create") << "/wms/loading/new" << none << 2
                          << QStringList{"wms", "loading", "loadingCreate"} << "0"
                          << "made";
    row("loading detail") << "/wms/loading/detail/9" << none << 2
                          << QStringList{"wms", "loading", "loadingDetail"} << "9"
                          << "made";
    row("consumable") << "/wms/consumable" << none << 2 << QStringList{"wms", "consumable"} << "0"
                      << "made";
    row("serial") << "/wms/serial" << none << 2 << QStringList{"wms", "serial"} << "0"
                  << "made";
    row("asn") << "/wms/asn" << none << 2 << QStringList{"wms", "asn"} << "0"
               << "loaded";
    row("asn detail") << "/wms/asn/detail/5" << none << 2 << QStringList{"wms", "asn", "asnDetail"}
                      << "5"
                      << "made";
    row("asn detail, id not a number")
        << "/wms/asn/detail/abc" << none << 2 << QStringList{"wms", "asn", "asnDetail"} << "0"
        << "made";
    row("asn detail, largest id") << "/wms/asn/detail/9223372036854775807" << none << 2
                                  << QStringList{"wms", "asn", "asnDetail"} << "9223372036854775807"
                                  << "made";
    row("asn detail, id too large") << "/wms/asn/detail/9223372036854775808" << none << 2
                                    << QStringList{"wms", "asn", "asnDetail"} << "0"
                                    << "made";
    row("trailing slash") << "/wms/asn/" << none << 2 << QStringList{"wms", "asn"} << "0"
                          << "loaded";
    row("wave detail without id") << "/wms/wave/detail" << none << -1 << QStringList{"notFound"}
                                  << "0"
                                  << "none";
    row("unknown") << "/nowhere" << none << -1 << QStringList{"notFound"} << "0"
                   << "none";
    row("too deep") << "/wms/asn/detail/5/x" << none << -1 << QStringList{"notFound"} << "0"
                    << "none";
    row("relative") << "wms" << none << -1 << QStringList{"notFound"} << "0"
                    << "none";
  }
  void routeTable() {
    QFETCH(QString, location);
    QFETCH(QVariant, extra);
    QFETCH(int, branch);
    QFETCH(QStringList, pages);
    QFETCH(QString, id);
    QFETCH(QString, holder);

    Fixture f;
    f.router->go(location, extra);
    QCOMPARE(f.router->location(), location);
    QCOMPARE(f.router->shellShown(), branch >= 0);
    const PageStack* stack = branch >= 0 ? f.router->branchStack(branch) : f.router->rootStack();
    if (branch >= 0) QCOMPARE(f.router->currentBranch(), branch);
    QCOMPARE(namesOf(stack), pages);

    PageEntry* top = f.router->top();
    QCOMPARE(top->idText(), id);
    QVERIFY(!top->holderMade());  // made on the page's first read, not before
    QObject* h = top->holder();
    QString state = QStringLiteral("none");
    if (h == &f.fakes.shared) state = QStringLiteral("shared");
    if (auto* fake = qobject_cast<FakeHolder*>(h)) state = fake->startState();
    QCOMPARE(state, holder);
    QCOMPARE(top->holder(), h);  // the same holder on every read
  }

  void outboundQuery() {
    Fixture f;
    f.router->go(QStringLiteral("/wms/outbound?number=SO%201"));
    QCOMPARE(f.router->top()->queryParameters().value("number").toString(), "SO 1");
  }

  void guard_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("end");
    QTest::newRow("out: asn") << false << "/wms/asn"
                              << "/login";
    QTest::newRow("out: scan") << false << "/scan"
                               << "/login";
    QTest::newRow("out: profile") << false << "/profile"
                                  << "/login";
    QTest::newRow("out: home") << false << "/"
                               << "/login";
    QTest::newRow("out: unknown") << false << "/nowhere"
                                  << "/login";
    QTest::newRow("out: login") << false << "/login"
                                << "/login";
    QTest::newRow("out: login with query") << false << "/login?x=1"
                                           << "/login?x=1";
    QTest::newRow("in: login") << true << "/login"
                               << "/";
    QTest::newRow("in: login with query") << true << "/login?x=1"
                                          << "/";
    QTest::newRow("in: login, trailing slash") << true << "/login/"
                                               << "/";
    QTest::newRow("in: asn") << true << "/wms/asn"
                             << "/wms/asn";
  }
  void guard() {
    QFETCH(bool, signedIn);
    QFETCH(QString, location);
    QFETCH(QString, end);
    Fixture f(signedIn);
    f.router->go(location);
    QCOMPARE(f.router->location(), end);

    // push is redirected the same way, and resolves at once without a result.
    Fixture g(signedIn);
    std::optional<QVariant> result;
    auto task = capture(g.router->pushForResult(location), &result);
    if (end != location) {
      QCOMPARE(g.router->location(), end);
      QTRY_VERIFY(result);
      QVERIFY(result->isNull());
    }
  }

  void initialLocation() {
    Fixture out(false);
    QCOMPARE(out.router->location(), "/login");
    QCOMPARE(namesOf(out.router->rootStack()), QStringList{"login"});
    Fixture in(true);
    QCOMPARE(in.router->location(), "/");
    QCOMPARE(namesOf(in.router->branchStack(0)), QStringList{"home"});
  }

  void redirectLimit_data() {
    QTest::addColumn<int>("redirects");
    QTest::addColumn<bool>("found");
    QTest::newRow("5 redirects") << 5 << true;
    QTest::newRow("6 redirects") << 6 << false;
  }
  void redirectLimit() {
    QFETCH(int, redirects);
    QFETCH(bool, found);
    // "/r<n>" sends on to "/r<n+1>" until "/r<redirects>", which sends to "/wms".
    AppRouter::Options options;
    options.initialLocation = QStringLiteral("/wms");
    options.redirect = [redirects](const QString& location) -> std::optional<QString> {
      if (!location.startsWith("/r")) return std::nullopt;
      const int n = location.mid(2).toInt();
      return n == redirects ? QStringLiteral("/wms") : QStringLiteral("/r%1").arg(n + 1);
    };
    Fixture f(true, options);
    f.router->go(QStringLiteral("/r1"));
    QCOMPARE(f.router->top()->shows(), found ? "wms" : "notFound");
  }

  void rmaExtra_data() {
    QTest::addColumn<QVariant>("extra");
    QTest::addColumn<QString>("id");
    QTest::newRow("int") << QVariant(12) << "12";
    QTest::newRow("int64") << QVariant(qlonglong(9007199254740993)) << "9007199254740993";
    QTest::newRow("text") << QVariant("12") << "12";
    QTest::newRow("text, not a number") << QVariant("abc") << "0";
    QTest::newRow("unsigned too large") << QVariant(quint64(1) << 63) << "0";
  }
  void rmaExtra() {
    QFETCH(QVariant, extra);
    QFETCH(QString, id);
    Fixture f;
    f.router->go(QStringLiteral("/wms/rma/detail"), extra);
    QCOMPARE(f.router->top()->idText(), id);
    QCOMPARE(f.holderOfTop()->startState(), "opened:" + id);
  }

  // A list page that shows a failed load is started anew when a navigation brings it back while
  // it is still on its branch's stack (opened again from a dashboard tile); one that loaded stays
  // as it is.
  void pageShowingAFailureReloadsWhenShownAgain_data() {
    QTest::addColumn<bool>("failed");
    QTest::addColumn<int>("loads");
    QTest::newRow("failed") << true << 2;
    QTest::newRow("loaded") << false << 1;
  }
  void pageShowingAFailureReloadsWhenShownAgain() {
    QFETCH(bool, failed);
    QFETCH(int, loads);
    Fixture f;
    f.router->go(QStringLiteral("/wms/wave"));
    QPointer<FakeHolder> list = f.holderOfTop();
    QVERIFY(list);
    QCOMPARE(list->loads, 1);
    list->failedLoad = failed;
    f.router->go(QStringLiteral("/"));
    QCOMPARE(list->loads, 1);
    f.router->go(QStringLiteral("/wms/wave"));
    QCOMPARE(f.holderOfTop(), list.data());
    QCOMPARE(list->loads, loads);
    // Already shown: going to it again changes nothing.
    f.router->go(QStringLiteral("/wms/wave"));
    QCOMPARE(list->loads, loads);
  }

  // Each branch keeps its stack, pages and holders while another branch is shown; a "go" keeps
  // the pages that the new location shares with the old one and closes the rest.
  void branchStacksAndHolders() {
    Fixture f;
    f.router->go(QStringLiteral("/wms/wave/detail/5"));
    const QList<PageEntry*> wmsPages = f.router->branchStack(2)->pages();
    QPointer<QObject> listHolder = wmsPages[1]->holder();
    QPointer<QObject> detailHolder = wmsPages[2]->holder();
    QVERIFY(listHolder && detailHolder && listHolder != detailHolder);

    f.router->go(QStringLiteral("/approval"));
    QCOMPARE(f.router->currentBranch(), 1);
    QCOMPARE(f.router->branchStack(2)->pages(), wmsPages);
    QCOMPARE(f.router->visitedBranches(), (QVariantList{true, true, true}));
    flushDeletes();
    QVERIFY(listHolder && detailHolder && !closed(detailHolder));

    // Leaving the detail closes its holder; the list page and its holder stay, not reloaded.
    f.router->go(QStringLiteral("/wms/wave"));
    QCOMPARE(f.router->branchStack(2)->pages(), wmsPages.mid(0, 2));
    QVERIFY(wmsPages[2]->isClosed());
    QVERIFY(closed(detailHolder));  // publishes nothing
    flushDeletes();
    QVERIFY(!detailHolder);
    QVERIFY(listHolder);
    QCOMPARE(static_cast<FakeHolder*>(listHolder.data())->loads, 1);

    // Another record is another page.
    f.router->go(QStringLiteral("/wms/wave/detail/6"));
    f.router->go(QStringLiteral("/wms/wave/detail/7"));
    QCOMPARE(f.router->top()->idText(), "7");
    QCOMPARE(f.router->branchStack(2)->depth(), 3);
    QVERIFY(f.router->branchStack(2)->pages()[1] == wmsPages[1]);

    // Going to a branch root resets that branch's stack to its root page.
    f.router->go(QStringLiteral("/wms"));
    QCOMPARE(namesOf(f.router->branchStack(2)), QStringList{"wms"});
    flushDeletes();
    QVERIFY(!listHolder);
  }

  // A pop closes the page's holder as well; the holder lives until the view lets go of the page.
  void popClosesAfterView() {
    Fixture f;
    f.router->go(QStringLiteral("/wms/asn/detail/5"));
    PageEntry* detail = f.router->top();
    QPointer<QObject> holder = detail->holder();
    detail->attachView();
    QVERIFY(f.router->maybePop());
    QCOMPARE(f.router->location(), "/wms/asn");
    QVERIFY(closed(holder));
    flushDeletes();
    QVERIFY(holder);  // still on screen, sliding out
    detail->detachView();
    flushDeletes();
    QVERIFY(!holder);
  }

  void signOutFromDeepPageAndBack() {
    Fixture f;
    f.router->go(QStringLiteral("/approval"));
    f.router->go(QStringLiteral("/wms/asn/detail/5"));
    QPointer<QObject> holder = f.router->top()->holder();
    QPointer<PageEntry> shell = f.router->rootStack()->top();

    f.setSignedIn(false);
    QCOMPARE(f.router->location(), "/login");
    QCOMPARE(namesOf(f.router->rootStack()), QStringList{"login"});
    for (int b = 0; b < RouteTable::kBranchCount; ++b)
      QCOMPARE(f.router->branchStack(b)->depth(), 0);
    QCOMPARE(f.router->shellLocation(), QString());
    flushDeletes();
    QVERIFY(!holder && !shell);

    f.setSignedIn(true);
    QCOMPARE(f.router->location(), "/");
    QCOMPARE(f.router->currentBranch(), 0);
    QCOMPARE(f.router->visitedBranches(), (QVariantList{true, false, false}));
    QCOMPARE(f.router->branchStack(2)->depth(), 0);
  }

  // A change that the rule does not care about leaves the stacks alone.
  void refreshWithoutRedirectKeepsPages() {
    Fixture f;
    f.router->go(QStringLiteral("/wms/asn"));
    PageEntry* asn = f.router->top();
    f.setSignedIn(true);
    QCOMPARE(f.router->top(), asn);
  }

  void pushScanForCode() {
    Fixture f;
    f.router->go(QStringLiteral("/wms/outbound"));
    std::optional<QVariant> code;
    auto task = capture(f.router->pushForResult(QStringLiteral("/scan")), &code);
    QCOMPARE(f.router->location(), "/scan");
    QCOMPARE(namesOf(f.router->rootStack()), (QStringList{"shell", "scan"}));
    QVERIFY(!code);
    QVERIFY(f.router->maybePop(QStringLiteral("6901234567892")));
    flushDeletes();  // the page is gone before its result reaches the caller
    QTRY_VERIFY(code);
    QCOMPARE(code->toString(), "6901234567892");
    QCOMPARE(f.router->location(), "/wms/outbound");

    // Leaving without a code, or being sent elsewhere, resolves with nothing.
    std::optional<QVariant> none;
    auto back = capture(f.router->pushForResult(QStringLiteral("/scan")), &none);
    QVERIFY(f.router->maybePop());
    QTRY_VERIFY(none);
    QVERIFY(none->isNull());
    std::optional<QVariant> replaced;
    auto gone = capture(f.router->pushForResult(QStringLiteral("/scan")), &replaced);
    f.router->go(QStringLiteral("/wms"));
    QTRY_VERIFY(replaced);
    QVERIFY(replaced->isNull());
  }

  // A page without a route, pushed by its document: above everything, at the location of the
  // page below it, with its extra argument and no holder; it resolves like a routed push, and a
  // sign-out closes it without a result.
  void pushPageWithoutRoute() {
    Fixture f;
    f.router->go(QStringLiteral("/wms/outbound"));
    const QUrl document(QStringLiteral("qrc:/Tarvolt/somewhere/PhotoPage.qml"));
    std::optional<QVariant> file;
    auto task = capture(f.router->pushPage(document, 3), &file);
    QCOMPARE(namesOf(f.router->rootStack()), (QStringList{"shell", "PhotoPage"}));
    PageEntry* page = f.router->top();
    QCOMPARE(page->page(), document);
    QCOMPARE(page->extra(), QVariant(3));
    QCOMPARE(page->holder(), nullptr);
    QVERIFY(!page->framedByWmsShell());
    QCOMPARE(f.router->location(), "/wms/outbound");
    QVERIFY(f.router->maybePop(QStringLiteral("/tmp/a.jpg")));
    QTRY_VERIFY(file);
    QCOMPARE(file->toString(), "/tmp/a.jpg");

    std::optional<QVariant> none;
    auto signedOut = capture(f.router->pushPage(document), &none);
    f.setSignedIn(false);
    QTRY_VERIFY(none);
    QVERIFY(none->isNull());
  }

  // Pages pushed within the shown branch stack on the branch's navigator and leave the shell's
  // location alone; the same page pushed twice is two pages.
  void pushWithinBranch() {
    Fixture f;
    f.router->go(QStringLiteral("/approval"));
    const QVariant record = QVariantMap{{"id", "7"}};
    auto first = f.router->pushForResult(QStringLiteral("/approval/detail/7"), record);
    auto second = f.router->pushForResult(QStringLiteral("/approval/detail/7"), record);
    QCOMPARE(namesOf(f.router->branchStack(1)),
             (QStringList{"approval", "approvalDetail", "approvalDetail"}));
    QCOMPARE(f.router->shellLocation(), "/approval");
    QCOMPARE(f.router->location(), "/approval/detail/7");
    QVERIFY(f.router->maybePop());
    QVERIFY(f.router->maybePop());
    QVERIFY(!f.router->maybePop());  // a stack's last page stays
    QCOMPARE(f.router->location(), "/approval");
  }

  // Pages above the shell: pushed on the root navigator, back to where the user was.
  void pushAboveShell() {
    Fixture f;
    f.router->go(QStringLiteral("/wms/asn/detail/5"));
    auto t = f.router->pushForResult(QStringLiteral("/profile"));
    QCOMPARE(namesOf(f.router->rootStack()), (QStringList{"shell", "profile"}));
    QCOMPARE(f.router->shellLocation(), "/wms/asn/detail/5");
    QVERIFY(f.router->maybePop());
    QCOMPARE(f.router->location(), "/wms/asn/detail/5");

    // The shell's location follows a pop within the branch.
    QVERIFY(f.router->maybePop());
    QCOMPARE(f.router->shellLocation(), "/wms/asn");

    // go to a page outside the shell replaces the shell and its branches.
    f.router->go(QStringLiteral("/profile/mfa"));
    QCOMPARE(namesOf(f.router->rootStack()), (QStringList{"profile", "mfa"}));
    QVERIFY(!f.router->shellShown());
    QCOMPARE(f.router->branchStack(2)->depth(), 0);
  }

  void pushUnknownShowsNotFound() {
    Fixture f;
    auto t = f.router->pushForResult(QStringLiteral("/nowhere"));
    QCOMPARE(f.router->top()->shows(), "notFound");
    QVERIFY(f.router->maybePop());
    QCOMPARE(f.router->location(), "/");
  }

  void animates_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("animates");
    QTest::newRow("profile 599") << "/profile" << 599.0 << true;
    QTest::newRow("profile 600") << "/profile" << 600.0 << false;
    QTest::newRow("mfa 1280") << "/profile/mfa" << 1280.0 << false;
    QTest::newRow("notifications 600") << "/notifications" << 600.0 << false;
    QTest::newRow("asn 600") << "/wms/asn" << 600.0 << true;
    QTest::newRow("scan 1280") << "/scan" << 1280.0 << true;
  }
  void animates() {
    QFETCH(QString, location);
    QFETCH(qreal, width);
    QFETCH(bool, animates);
    Fixture f;
    f.router->go(location);
    QCOMPARE(AppRouter::animates(f.router->top(), width), animates);
  }

  // Placeholder pages stand in for routes whose page has not been bound.
  void unboundRouteShowsPlaceholder() {
    PageBindings empty;
    AppRouter::Options options;
    options.hasLogin = [] { return true; };
    options.bindings = &empty;
    AppRouter router(options);
    router.go(QStringLiteral("/wms/asn/detail/5"));
    QVERIFY(router.top()->isPlaceholder());
    QVERIFY(!router.top()->holder());
  }

  // A binding whose collaborators are missing throws when it makes its holder: the page shows
  // without one, and nothing reaches QML's reading of the holder.
  void throwingBindingMakesNoHolder() {
    PageBindings bindings;
    bindings.add(QStringLiteral("scan"), {QUrl(QStringLiteral("qrc:/test/scan.qml")),
                                          [](PageEntry&) -> std::unique_ptr<StateHolder> {
                                            throw std::runtime_error("no repository");
                                          },
                                          {},
                                          {},
                                          {}});
    AppRouter::Options options;
    options.hasLogin = [] { return true; };
    options.bindings = &bindings;
    AppRouter router(options);
    router.go(QStringLiteral("/"));
    std::optional<QVariant> result;
    auto pushed = capture(router.pushForResult(QStringLiteral("/scan")), &result);
    QCOMPARE(router.top()->holder(), nullptr);
  }

  // A page's back leads to its route's parent, whatever the identifier or query of its own
  // location; pages without a parent have none.
  void parentLocations_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("parent");
    QTest::newRow("branch page") << "/wms/tasks"
                                 << "/wms";
    QTest::newRow("with a query") << "/wms/outbound?number=SO-1"
                                  << "/wms";
    QTest::newRow("detail") << "/wms/loading/detail/9"
                            << "/wms/loading";
    QTest::newRow("creation") << "/wms/loading/new"
                              << "/wms/loading";
    QTest::newRow("branch root") << "/wms"
                                 << "";
    QTest::newRow("root navigator") << "/profile"
                                    << "";
    QTest::newRow("below a root page") << "/profile/mfa"
                                       << "/profile";
  }
  void parentLocations() {
    QFETCH(QString, location);
    QFETCH(QString, parent);
    Fixture f;
    f.router->go(location);
    QCOMPARE(f.router->top()->parentLocation(), parent);
  }

  // A binding that makes a holder gets one whatever the route's holder kind (the scan page's is
  // none): the kind only says whether it is started. The holder's messages reach the router
  // while its page is on a stack, and no more once it has left.
  void bindingHoldersAndTheirMessages() {
    PageBindings bindings;
    int starts = 0;
    bindings.add(QStringLiteral("scan"),
                 {QUrl(QStringLiteral("qrc:/test/scan.qml")),
                  [](PageEntry&) { return std::make_unique<FakeHolder>(QStringLiteral("scan")); },
                  [&starts](QObject&, PageEntry&) { ++starts; },
                  {},
                  {}});
    AppRouter::Options options;
    options.hasLogin = [] { return true; };
    options.bindings = &bindings;
    AppRouter router(options);
    QSignalSpy messages(&router, &AppRouter::messageRaised);
    router.go(QStringLiteral("/"));
    std::optional<QVariant> result;
    auto pushed = capture(router.pushForResult(QStringLiteral("/scan")), &result);
    auto* holder = qobject_cast<FakeHolder*>(router.top()->holder());
    QVERIFY(holder);
    QCOMPARE(starts, 0);

    holder->say(QStringLiteral("saved"), StateHolder::MessageKind::Success, true);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0][0].toString(), QStringLiteral("saved"));
    QCOMPARE(messages[0][1].value<StateHolder::MessageKind>(), StateHolder::MessageKind::Success);
    QCOMPARE(messages[0][2].toBool(), true);

    QVERIFY(router.maybePop());
    holder->say(QStringLiteral("late"), StateHolder::MessageKind::Plain, false);
    QCOMPARE(messages.size(), 1);
  }
};

QTEST_GUILESS_MAIN(TestAppRouter)
#include "tst_app_router.moc"
