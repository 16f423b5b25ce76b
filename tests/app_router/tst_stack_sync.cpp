#include <QtTest>

#include "app_router/app_router.h"
#include "app_router/page_stack.h"
#include "app_router/stack_sync.h"

Q_DECLARE_METATYPE(StackSync::Step)

// The step a stack view takes from the pages it shows to its stack's pages. Pages are written as
// letters, bottom first.
class TestStackSync : public QObject {
  Q_OBJECT

  AppRouter router{AppRouter::Options{}};
  QHash<QChar, PageEntry*> pages;

  QList<PageEntry*> entries(const QString& letters) {
    QList<PageEntry*> out;
    for (QChar c : letters) {
      if (!pages.contains(c)) {
        PageEntry::Params shell;
        shell.kind = PageEntry::Kind::Shell;
        pages.insert(c, new PageEntry(&router, shell));
      }
      out << pages.value(c);
    }
    return out;
  }

 private Q_SLOTS:
  void plan_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("target");
    QTest::addColumn<StackSync::Step>("step");
    QTest::addColumn<int>("keep");
    // The page whose route decides the transition; empty: the change shows at once.
    QTest::addColumn<QString>("transition");
    QTest::newRow("same pages") << "ab"
                                << "ab" << StackSync::None << 0 << "";
    QTest::newRow("emptied stack keeps the view") << "ab"
                                                  << "" << StackSync::None << 0 << "";
    QTest::newRow("first fill shows at once") << ""
                                              << "ab" << StackSync::Push << 0 << "";
    QTest::newRow("push one") << "a"
                              << "ab" << StackSync::Push << 1 << "b";
    QTest::newRow("push two") << "a"
                              << "abc" << StackSync::Push << 1 << "c";
    QTest::newRow("pop one, the leaving page decides") << "abc"
                                                       << "ab" << StackSync::Pop << 2 << "c";
    QTest::newRow("pop to the bottom") << "abc"
                                       << "a" << StackSync::Pop << 1 << "c";
    QTest::newRow("nothing shared") << "ab"
                                    << "cd" << StackSync::Replace << 0 << "d";
    QTest::newRow("new bottom under the same top") << "ab"
                                                   << "cb" << StackSync::Replace << 0 << "b";
    QTest::newRow("top replaced") << "ab"
                                  << "ac" << StackSync::PopThenPush << 1 << "c";
    QTest::newRow("back past a page, then on") << "abc"
                                               << "ad" << StackSync::PopThenPush << 1 << "d";
  }
  void plan() {
    QFETCH(QString, shown);
    QFETCH(QString, target);
    QFETCH(StackSync::Step, step);
    QFETCH(int, keep);
    QFETCH(QString, transition);
    const StackChange change = StackSync::plan(entries(shown), entries(target));
    QCOMPARE(change.step, int(step));
    QCOMPARE(change.keep, keep);
    QCOMPARE(change.transitionPage, transition.isEmpty() ? nullptr : pages.value(transition[0]));
  }

  // QML hands over the view's entries as a list of objects and the stack itself.
  void fromQml() {
    PageStack stack;
    stack.setPages(entries("ab"));
    const QVariantList shown{QVariant::fromValue<QObject*>(pages.value('a'))};
    QCOMPARE(StackSync::change(shown, &stack), StackSync::plan(entries("a"), entries("ab")));
    QCOMPARE(StackSync::change(shown, nullptr).step, int(StackSync::None));
  }
};

QTEST_GUILESS_MAIN(TestStackSync)
#include "tst_stack_sync.moc"
