#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app_router/app_router.h"
#include "core/utilities/diagnostics.h"
#include "support/app/main_window.h"
#include "support/app/qml_page_files.h"
#include "support/test_registry.h"

namespace {

// The item and every item below it in the visual tree, where the views that repeaters make hang.
QList<QQuickItem*> itemsBelow(QQuickItem* root) {
  QList<QQuickItem*> out{root};
  for (QQuickItem* child : root->childItems()) out += itemsBelow(child);
  return out;
}

// The entries that a stack view shows, bottom first.
QList<PageEntry*> shownEntries(QQuickItem* view) {
  QList<PageEntry*> out;
  const int depth = view->property("depth").toInt();
  for (int i = 0; i < depth; ++i) {
    QVariant entry;
    QMetaObject::invokeMethod(view, "entryAt", Q_RETURN_ARG(QVariant, entry), Q_ARG(QVariant, i));
    out << entry.value<PageEntry*>();
  }
  return out;
}

}  // namespace

// The views that mirror the router's stacks, in a real QML engine.
class TestRouterViews : public QObject {
  Q_OBJECT

  QmlPageFiles files_;
  QUrl page(const char* name, const QByteArray& text) { return files_.page(name, text); }

 private Q_SLOTS:
  // Every kind of change (go down a chain, push, pop, replace across branches, sign-out) leaves
  // each view showing exactly its stack; pages that cannot be built show the error placeholder.
  void viewsFollowStacks() {
    ScopedTestRegistry registry;
    PageBindings bindings;
    const QByteArray plain = "import QtQuick\nimport Tarvolt\nItem { property PageEntry entry }\n";
    bindings.add("wms", {page("Wms.qml", plain), {}, {}, {}, {}});
    bindings.add("asn", {page("Asn.qml", plain), {}, {}, {}, {}});
    bindings.add("asnDetail",
                 {page("Broken.qml", "import QtQuick\nItem { nonsense: 1 }\n"), {}, {}, {}, {}});
    QStringList reported;
    registry->registerSingleton(std::make_unique<Diagnostics>());
    registry->get<Diagnostics>().setReporter(
        [&](const QString&, const QString&, const QString& details) { reported << details; });

    bool signedIn = true;
    AppRouter::Options options;
    options.hasLogin = [&] { return signedIn; };
    options.bindings = &bindings;
    AppRouter router(options);

    MainWindow main(router);
    QQuickWindow* window = main.window;
    QVERIFY(window);

    // The view that shows a stack.
    auto viewOf = [&](PageStack* stack) -> QQuickItem* {
      for (auto* item : itemsBelow(window->contentItem())) {
        if (item->metaObject()->indexOfProperty("stack") < 0) continue;
        if (item->property("stack").value<PageStack*>() == stack) return item;
      }
      return nullptr;
    };
    auto branchView = [&](int branch) { return viewOf(router.branchStack(branch)); };
    auto rootViewItem = [&] { return viewOf(router.rootStack()); };
    QTRY_VERIFY(rootViewItem());
    QTRY_COMPARE(shownEntries(rootViewItem()), router.rootStack()->pages());

    router.go("/wms/asn");
    QTRY_VERIFY(branchView(2));
    QTRY_COMPARE(shownEntries(branchView(2)), router.branchStack(2)->pages());

    router.go("/wms/asn/detail/5");
    QTRY_COMPARE(shownEntries(branchView(2)), router.branchStack(2)->pages());
    QTRY_COMPARE(reported.size(), 1);
    QVERIFY(reported.first().contains("nonsense"));

    auto pushed = router.pushForResult("/scan");
    QTRY_COMPARE(shownEntries(rootViewItem()), router.rootStack()->pages());
    router.maybePop();
    QTRY_COMPARE(shownEntries(rootViewItem()), router.rootStack()->pages());

    router.go("/approval");
    QTRY_VERIFY(branchView(1));
    QTRY_COMPARE(shownEntries(branchView(1)), router.branchStack(1)->pages());
    QCOMPARE(shownEntries(branchView(2)), router.branchStack(2)->pages());
    // Only the current branch's view is on screen; the others keep their pages hidden.
    QTRY_VERIFY(branchView(1)->isVisible());
    QVERIFY(!branchView(2)->isVisible());

    router.go("/wms");
    QTRY_COMPARE(shownEntries(branchView(2)), router.branchStack(2)->pages());

    QPointer<PageEntry> wms = router.branchStack(2)->top();
    signedIn = false;
    router.refresh();
    QTRY_COMPARE(shownEntries(rootViewItem()), router.rootStack()->pages());
    // The shell's pages go once the shell has left the screen.
    QTRY_VERIFY(!wms);

    // Straight to a deep page, then back to a page beneath it that was never uncovered.
    signedIn = true;
    router.refresh();
    router.go("/wms/asn/detail/5");
    QTRY_VERIFY(branchView(2));
    QTRY_COMPARE(shownEntries(branchView(2)), router.branchStack(2)->pages());
    router.go("/wms/asn");
    QTRY_COMPARE(shownEntries(branchView(2)), router.branchStack(2)->pages());
    QTRY_COMPARE(branchView(2)->property("depth").toInt(), 2);
    router.go("/wms/serial");
    QTRY_COMPARE(shownEntries(branchView(2)), router.branchStack(2)->pages());
    QTRY_COMPARE(branchView(2)->property("depth").toInt(), 2);
  }
};

QTEST_MAIN(TestRouterViews)
#include "tst_router_views.moc"
