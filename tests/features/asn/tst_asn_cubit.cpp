/*
 * Tests of AsnCubit run against FakeAsnRepository. Each test fills the fake's pages, notices and
 * errors, drives the cubit through awaitTask, then checks three things: which alternative the
 * cubit's state variant holds (list, detail or failure), the call strings the fake recorded, and
 * the messageRaised signals. Held answers let a test interleave calls: a held list, get or receipt
 * stays open until the test settles it by its call number. That is how late pages and double
 * submissions are staged. States carry localisation keys, while signals carry the translated text
 * from S.
 */
#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>

#include "core/state/saved_offline_kind.h"
#include "core/themes/status_palette.h"
#include "features/asn/fake_asn_repository.h"
#include "features/asn/presentation/asn_cubit.h"
#include "features/asn/presentation/asn_presentation.h"
#include "l10n/s.h"
#include "support/session/await_task.h"

namespace {

// std::get throws std::bad_variant_access when the cubit is not in AsnListReady, so a test that
// expects a list fails loudly on any other state; detail below works the same way.
const AsnListReady& list(const AsnCubit& cubit) {
  return std::get<AsnListReady>(cubit.state());
}

const AsnDetailReady& detail(const AsnCubit& cubit) {
  return std::get<AsnDetailReady>(cubit.state());
}

// Gives the failure state's message key, or the text "no failure" for any other state, so a
// comparison against a key fails with a readable value instead of throwing.
QString failure(const AsnCubit& cubit) {
  const auto* state = std::get_if<AsnFailureState>(&cubit.state());
  return state ? state->message : QStringLiteral("no failure");
}

// Notice 7 shown on its detail page.
struct DetailShown {
  // Opens notice 7 by reading it through refreshDetail, then clears the recorded calls so a test
  // sees only the calls made by its own actions.
  DetailShown() {
    repo.notices[7] = makeAsn(7);
    awaitTask(cubit.refreshDetail(7));
    repo.calls.clear();
  }
  // repo must be declared before cubit: members are built in declaration order, and the cubit is
  // constructed from the repository.
  FakeAsnRepository repo;
  AsnCubit cubit{repo};
};

QList<ReceiveLineDraft> oneLine() {
  ReceiveLineDraft line;
  line.asnLineId = 70;
  line.quantity = 2;
  return {line};
}

}  // namespace

class TestAsnCubit : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Loads the en_US strings, which the expected texts such as "Draft" and every S::of().byKey
  // comparison depend on.
  void initTestCase() { S::load(QLocale(QStringLiteral("en_US"))); }

  void statusLooks_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("draft") << "ASN_DRAFT"
                           << "Draft" << StatusPalette::of(StatusPalette::Grey);
    QTest::newRow("announced") << "ASN_ANNOUNCED"
                               << "Announced" << StatusPalette::of(StatusPalette::Blue);
    QTest::newRow("receiving") << "ASN_RECEIVING"
                               << "Receiving" << StatusPalette::of(StatusPalette::Orange);
    QTest::newRow("completed") << "ASN_COMPLETED"
                               << "Completed" << StatusPalette::of(StatusPalette::Green);
    QTest::newRow("cancelled") << "ASN_CANCELLED"
                               << "Cancelled" << StatusPalette::of(StatusPalette::Red);
    // The row with a null status: statusLooks passes it on as std::nullopt, which must show an em
    // dash in grey.
    QTest::newRow("none") << QString() << QStringLiteral("\u2014")
                          << StatusPalette::of(StatusPalette::Grey);
  }
  void statusLooks() {
    QFETCH(QString, status);
    // Only a null QString, which here is the "none" row, becomes std::nullopt; every other row
    // passes its status as a value.
    const asn_presentation::StatusLook look =
        asn_presentation::statusLook(status.isNull() ? std::nullopt : std::optional(status));
    QTEST(look.text, "text");
    QTEST(look.colour, "colour");
  }

  // 20 → more; a following empty page ends it and keeps the items; 19 → none, and loadMore then
  // asks for nothing.
  void paging_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("hasMore");
    QTest::addColumn<QStringList>("calls");
    // The fake formats page, page size, keyword and status, then trims the result, so a read with
    // no keyword and no status logs "list 1 20". Page 2 holds nothing in the fake, so pages.value
    // yields an empty list.
    QTest::newRow("full page") << 20 << true << QStringList{"list 1 20", "list 2 20"};
    QTest::newRow("19") << 19 << false << QStringList{"list 1 20"};
  }
  void paging() {
    QFETCH(int, first);
    FakeAsnRepository repo;
    repo.pages[QString()][1] = asnsFrom(1, first);
    AsnCubit cubit(repo);
    awaitTask(cubit.load());
    QTEST(list(cubit).hasMore, "hasMore");
    awaitTask(cubit.loadMore());
    QTEST(repo.calls, "calls");
    QCOMPARE(list(cubit).items, repo.pages[QString()][1]);
    QVERIFY(!list(cubit).hasMore);
    QVERIFY(!list(cubit).loadingMore);
    // With 20 items, the empty page 2 was still answered and kept, so the page number is 2; with
    // 19 items no request was made and it stays 1.
    QCOMPARE(cubit.page(), first == 20 ? 2 : 1);
  }

  // The filter reads page 1 with the status and the keyword; further pages keep both.
  void filterByStatus() {
    FakeAsnRepository repo;
    repo.pages[QString()][1] = asnsFrom(1, 20);
    AsnCubit cubit(repo);
    awaitTask(cubit.filterByStatus(QStringLiteral("ASN_RECEIVING")));
    QCOMPARE(list(cubit).status, QStringLiteral("ASN_RECEIVING"));
    awaitTask(cubit.loadMore());
    awaitTask(cubit.filterByStatus(std::nullopt));
    // The double space is the empty keyword between page size and status; trimmed() removes spaces
    // only at the ends of the string.
    QCOMPARE(repo.calls,
             (QStringList{"list 1 20  ASN_RECEIVING", "list 2 20  ASN_RECEIVING", "list 1 20"}));
    QCOMPARE(list(cubit).status, QString());
  }

  // After the queue sent a receipt, the pages loaded so far are read again with the list's filter
  // and no loading state in between; a reading that fails leaves the list shown and tells
  // nothing itself (the queue's watch tells it for every page alike).
  void rereadListQuietly() {
    FakeAsnRepository repo;
    repo.pages[QString()][1] = asnsFrom(1, 20);
    // The fake keys pages by keyword only, so the ASN_ANNOUNCED filter still gets these pages: 20
    // plus 3 gives the 23 items checked below.
    repo.pages[QString()][2] = asnsFrom(21, 3);
    AsnCubit cubit(repo);
    awaitTask(cubit.filterByStatus(QStringLiteral("ASN_ANNOUNCED")));
    awaitTask(cubit.loadMore());
    // Changes the first item of page 2, which is index 20 of the combined list, so the check at
    // index 20 proves the reread replaced what was shown.
    repo.pages[QString()][2][0].status = QStringLiteral("ASN_RECEIVING");
    repo.calls.clear();
    QList<bool> loading;
    // Records loading() at each state change; no true among the records shows the reread never
    // passed through a loading state.
    connect(&cubit, &StateHolder::stateChanged, this, [&] { loading << cubit.loading(); });
    awaitTask(cubit.rereadList());
    QCOMPARE(repo.calls, (QStringList{"list 1 20  ASN_ANNOUNCED", "list 2 20  ASN_ANNOUNCED"}));
    QVERIFY(!loading.contains(true));
    QCOMPARE(list(cubit).items.size(), 23);
    QCOMPARE(list(cubit).items.at(20).status, QStringLiteral("ASN_RECEIVING"));
    QCOMPARE(list(cubit).status, QStringLiteral("ASN_ANNOUNCED"));
    QCOMPARE(cubit.page(), 2);

    // Makes the second reread fail, to check that the 23 items stay and no message is raised.
    repo.listError = std::make_exception_ptr(AsnNetworkFailure());
    QSignalSpy messages(&cubit, &StateHolder::messageRaised);
    awaitTask(cubit.rereadList());
    QCOMPARE(list(cubit).items.size(), 23);
    QCOMPARE(messages.size(), 0);
  }

  // No exact number: the notices containing it, with one message, and further pages keep that
  // keyword without the earlier status filter; load then clears both.
  void lookupFallsBackToSearch() {
    FakeAsnRepository repo;
    repo.notices[1] = makeAsn(1, QStringLiteral("ASN-20261214-001"));
    // The pages are keyed by "1214" without spaces, so the search only finds them if the look-up
    // trims " 1214 " before searching.
    repo.pages[QStringLiteral("1214")][1] = asnsFrom(1, 20);
    AsnCubit cubit(repo);
    awaitTask(cubit.filterByStatus(QStringLiteral("ASN_DRAFT")));
    QSignalSpy messages(&cubit, &AsnCubit::messageRaised);
    // lookupByNumber yields an optional notice; no value means there is nothing to open.
    QVERIFY(!awaitTask(cubit.lookupByNumber(QStringLiteral(" 1214 "))));
    QCOMPARE(list(cubit).keyword, QStringLiteral("1214"));
    QCOMPARE(list(cubit).status, QString());
    // The state keeps the key, while the signal carries the translated text with the Info kind.
    QCOMPARE(list(cubit).message, QStringLiteral("asnSearchFallback"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0][0].toString(), S::of().asnSearchFallback());
    QCOMPARE(messages[0][1].value<StateHolder::MessageKind>(), StateHolder::MessageKind::Info);
    cubit.clearMessage();
    QCOMPARE(list(cubit).message, std::nullopt);
    // A second clearMessage with nothing left to clear must not raise another message.
    cubit.clearMessage();
    QCOMPARE(messages.size(), 1);
    awaitTask(cubit.loadMore());
    // mid(1) skips the first call, which was the ASN_DRAFT filter read.
    QCOMPARE(repo.calls.mid(1), (QStringList{"number 1214", "list 1 20 1214", "list 2 20 1214"}));
    // The message does not come back with the next page.
    QCOMPARE(list(cubit).message, std::nullopt);
    awaitTask(cubit.load());
    QCOMPARE(repo.calls.last(), QStringLiteral("list 1 20"));
    QCOMPARE(list(cubit).keyword, QString());

    // Found exactly: the notice is handed back to be opened; the list stays the list's.
    const AsnState listed = cubit.state();
    // An exact match is handed back as the notice itself, and the state stays equal to the
    // snapshot taken just before.
    QCOMPARE(awaitTask(cubit.lookupByNumber(QStringLiteral("ASN-20261214-001"))),
             std::optional(repo.notices[1]));
    QVERIFY(cubit.state() == listed);
    // A blank number sends nothing: the last call recorded is still the earlier look-up.
    QVERIFY(!awaitTask(cubit.lookupByNumber(QStringLiteral("  "))));
    QCOMPARE(repo.calls.last(), QStringLiteral("number ASN-20261214-001"));
  }

  void lookupFailures_data() {
    QTest::addColumn<std::exception_ptr>("numberError");
    QTest::addColumn<std::exception_ptr>("searchError");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("listShown");
    // A default-constructed exception_ptr is null, and the fake throws only when its error pointer
    // is set.
    const std::exception_ptr none;
    for (bool listShown : {false, true}) {
      const char* where = listShown ? "over the list" : "without a list";
      QTest::addRow("nothing contains it, %s", where)
          << none << none << "asnNotFound" << QStringList{"number X-9", "list 1 20 X-9"}
          << listShown;
      QTest::addRow("search fails, %s", where)
          << none << std::make_exception_ptr(AsnNetworkFailure()) << "asnNotFound"
          << QStringList{"number X-9", "list 1 20 X-9"} << listShown;
      // A failing number look-up means the search fallback is never tried, and the network key is
      // reported instead of not found.
      QTest::addRow("time-out: no search, %s", where)
          << std::make_exception_ptr(AsnNetworkFailure()) << none << "asnNetwork"
          << QStringList{"number X-9"} << listShown;
      // An error that is not a notice failure is reported as the unknown failure.
      QTest::addRow("unreadable reply, %s", where)
          << std::make_exception_ptr(std::runtime_error("status")) << none << "asnUnknown"
          << QStringList{"number X-9"} << listShown;
    }
  }
  // Without a list the look-up's failure is the state; over a list shown, the list stays, with
  // what waits for its rows, and the failure is told.
  void lookupFailures() {
    QFETCH(std::exception_ptr, numberError);
    QFETCH(std::exception_ptr, searchError);
    QFETCH(QString, key);
    QFETCH(bool, listShown);
    FakeAsnRepository repo;
    repo.pages[QString()][1] = asnsFrom(1, 3);
    AsnCubit cubit(repo);
    // With listShown, page 1 (3 items) is loaded first; the calls are then cleared so only the
    // look-up's calls are compared.
    if (listShown) awaitTask(cubit.load());
    repo.calls.clear();
    repo.numberError = numberError;
    // The search fallback reads through listAsns, so listError fails the search and not the number
    // look-up.
    repo.listError = searchError;
    QSignalSpy messages(&cubit, &AsnCubit::messageRaised);
    QVERIFY(!awaitTask(cubit.lookupByNumber(QStringLiteral("X-9"))));
    QTEST(repo.calls, "calls");
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), S::of().byKey(key));
    if (!listShown) {
      QCOMPARE(failure(cubit), key);
      return;
    }
    QCOMPARE(list(cubit).items, asnsFrom(1, 3));
    QCOMPARE(list(cubit).message, std::optional(key));
  }

  // A page that answers after a reload, a filter change or a look-up is dropped; the page
  // number follows only the answers kept.
  void latePagesAreDropped_data() {
    QTest::addColumn<QString>("interruption");
    QTest::newRow("reload") << "reload";
    QTest::newRow("filter") << "filter";
    QTest::newRow("search") << "search";
  }
  void latePagesAreDropped() {
    QFETCH(QString, interruption);
    FakeAsnRepository repo;
    repo.pages[QString()][1] = asnsFrom(1, 20);
    repo.pages[QString()][2] = asnsFrom(21, 20);
    // Pages for the "ASN-1" keyword, used by the search case. notices stays empty, so getByNumber
    // throws not found and the cubit falls back to this list.
    repo.pages[QStringLiteral("ASN-1")][1] = asnsFrom(1, 3);
    AsnCubit cubit(repo);
    awaitTask(cubit.load());
    // From here every list read waits. load was list call 0, so loadMore becomes held call 1 and
    // the interruption's read becomes call 2.
    repo.holdLists = true;
    auto more = cubit.loadMore();
    if (interruption == QLatin1String("reload")) {
      auto reload = cubit.load();
      // The interruption's read (call 2) is answered first, so the page from loadMore arrives
      // afterwards, out of date.
      repo.heldLists.settle(2, 0);
      awaitTask(std::move(reload));
    } else if (interruption == QLatin1String("filter")) {
      auto filter = cubit.filterByStatus(QStringLiteral("ASN_DRAFT"));
      repo.heldLists.settle(2, 0);
      awaitTask(std::move(filter));
    } else {
      // No number: the notices containing it are a list of their own.
      auto search = cubit.lookupByNumber(QStringLiteral("ASN-1"));
      repo.heldLists.settle(2, 0);
      QVERIFY(!awaitTask(std::move(search)));
      QCOMPARE(list(cubit).keyword, QStringLiteral("ASN-1"));
    }
    // A snapshot taken before the late page from call 1 is released; that page must change
    // nothing.
    const AsnState before = cubit.state();
    repo.heldLists.settle(1, 0);
    awaitTask(std::move(more));
    QVERIFY(cubit.state() == before);
    // The dropped page does not move the page number past the first page.
    QCOMPARE(cubit.page(), 1);
  }

  // A failed further page keeps the list and hasMore silently; one that cannot be read says so.
  void loadMoreFailures_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<std::optional<QString>>("message");
    // A network failure on a further page gives no message, while an unreadable reply is reported
    // with the unknown key.
    QTest::newRow("network") << std::make_exception_ptr(AsnNetworkFailure())
                             << std::optional<QString>();
    QTest::newRow("unreadable") << std::make_exception_ptr(std::runtime_error("bad status"))
                                << std::optional<QString>(QStringLiteral("asnUnknown"));
  }
  void loadMoreFailures() {
    QFETCH(std::exception_ptr, error);
    FakeAsnRepository repo;
    repo.pages[QString()][1] = asnsFrom(1, 20);
    AsnCubit cubit(repo);
    awaitTask(cubit.load());
    repo.listError = error;
    awaitTask(cubit.loadMore());
    QCOMPARE(list(cubit).items.size(), 20);
    QVERIFY(list(cubit).hasMore);
    QVERIFY(!list(cubit).loadingMore);
    QTEST(list(cubit).message, "message");
    // The failed page is not counted, so the next loadMore asks for page 2 again.
    QCOMPARE(cubit.page(), 1);
  }

  // Every read ends its loading state with the failure's key; an error that is no notice
  // failure (a status the reader does not know) is the unknown failure.
  void readFailures_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("key");
    QTest::newRow("unauthorized") << std::make_exception_ptr(AsnUnauthorizedFailure())
                                  << "asnUnauthorized";
    QTest::newRow("not found") << std::make_exception_ptr(AsnNotFoundFailure()) << "asnNotFound";
    QTest::newRow("unreadable") << std::make_exception_ptr(std::runtime_error("bad status"))
                                << "asnUnknown";
  }
  void readFailures() {
    QFETCH(std::exception_ptr, error);
    FakeAsnRepository repo;
    // Both reads are set to fail with the same error, so load and then refreshDetail each end in
    // the same key and each raises one message.
    repo.listError = error;
    repo.getError = error;
    AsnCubit cubit(repo);
    QSignalSpy messages(&cubit, &AsnCubit::messageRaised);
    awaitTask(cubit.load());
    QTEST(failure(cubit), "key");
    awaitTask(cubit.refreshDetail(3));
    QTEST(failure(cubit), "key");
    QCOMPARE(messages.size(), 2);
    QVERIFY(!cubit.loading());
  }

  // Receipt, putaway and declaration: sent with the shown notice's warehouse, then the notice
  // read again.
  void actionsReadTheNoticeAgain() {
    DetailShown f;
    AsnInfo after = makeAsn(7);
    after.status = QStringLiteral("ASN_COMPLETED");
    // The read after each action now returns the completed notice, which shows the detail was
    // refreshed from the repository.
    f.repo.notices[7] = after;
    QVERIFY(awaitTask(f.cubit.receive(7, oneLine())));
    QCOMPARE(detail(f.cubit).asn, after);
    QVERIFY(awaitTask(f.cubit.putaway(7, {PutawayLineDraft{70, 1, 101}})));
    awaitTask(f.cubit.confirmDeclareNames(7, {DeclareNameLine{70, QString()}}));
    // Each action is followed by one "get 7". The warehouse WH-SH in the receipt comes from the
    // shown notice.
    QCOMPARE(f.repo.calls, (QStringList{"receive 7 WH-SH 1", "get 7", "putaway 7 1", "get 7",
                                        "declare 7 1", "get 7"}));
    QVERIFY(!f.cubit.busy());
  }

  // Accepted but the notice cannot be read afterwards: true, and the read's failure replaces the
  // notice, so nothing invites a second receipt.
  void acceptedReceiptWithFailingReadReportsTrue() {
    DetailShown f;
    // Set after the fixture's initial read, so only the read that follows the receipt fails.
    f.repo.getError = std::make_exception_ptr(AsnNetworkFailure());
    QSignalSpy messages(&f.cubit, &AsnCubit::messageRaised);
    QVERIFY(awaitTask(f.cubit.receive(7, oneLine())));
    QCOMPARE(failure(f.cubit), QStringLiteral("asnNetwork"));
    QCOMPARE(messages.size(), 1);
    QVERIFY(awaitTask(f.cubit.putaway(7, {})) == false);  // no notice shown: nothing sent
    QCOMPARE(f.repo.calls, (QStringList{"receive 7 WH-SH 1", "get 7"}));
  }

  // Stored offline or refused: false, the notice as it was shown with the one message, nothing
  // read.
  void failedActions_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<bool>("noticeKept");
    QTest::addColumn<QString>("key");
    QTest::newRow("queued") << std::make_exception_ptr(AsnQueuedOfflineFailure()) << true
                            << "asnQueuedOffline";
    QTest::newRow("refused") << std::make_exception_ptr(AsnInvalidInputFailure()) << true
                             << "asnInvalidInput";
    QTest::newRow("other error") << std::make_exception_ptr(std::runtime_error("disk full")) << true
                                 << "asnUnknown";
  }
  void failedActions() {
    QFETCH(std::exception_ptr, error);
    QFETCH(bool, noticeKept);
    QFETCH(QString, key);
    // Both actions run against a fresh fixture each time, because the first would otherwise leave
    // a message and a changed state behind.
    for (const QString& action : {QStringLiteral("receive"), QStringLiteral("putaway")}) {
      DetailShown f;
      const AsnInfo shown = f.repo.notices[7];
      // The fake now holds a different notice, so a matching detail below proves the cubit did not
      // read it again.
      f.repo.notices[7] = makeAsn(7, QStringLiteral("changed meanwhile"));
      f.repo.actionError = error;
      QSignalSpy messages(&f.cubit, &AsnCubit::messageRaised);
      const bool done = action == QLatin1String("receive")
                            ? awaitTask(f.cubit.receive(7, oneLine()))
                            : awaitTask(f.cubit.putaway(7, {PutawayLineDraft{70, 1, 101}}));
      QVERIFY(!done);
      // Only the action itself was recorded; a failed action is not followed by a read.
      QCOMPARE(f.repo.calls.size(), 1);
      QCOMPARE(messages.size(), 1);
      QCOMPARE(messages[0][0].toString(), S::of().byKey(key));
      QCOMPARE(messages[0][1].value<StateHolder::MessageKind>(),
               key == QLatin1String("asnQueuedOffline") ? kSavedOfflineKind
                                                        : StateHolder::MessageKind::Error);
      if (noticeKept) {
        QCOMPARE(detail(f.cubit).asn, shown);
        QCOMPARE(detail(f.cubit).message, key);
        QVERIFY(!f.cubit.busy());
        f.cubit.clearMessage();
        QCOMPARE(detail(f.cubit).message, std::nullopt);
      } else {
        QCOMPARE(failure(f.cubit), key);
      }
    }
  }

  // One action at a time: a second receipt while the first runs sends nothing and gives false.
  void noDoubleSubmission() {
    DetailShown f;
    // Only receive waits on heldActions; this first receipt is action call 0.
    f.repo.holdActions = true;
    auto first = f.cubit.receive(7, oneLine());
    QVERIFY(f.cubit.busy());
    // Refused while busy: it returns false and records no call, as the final call list confirms.
    QVERIFY(!awaitTask(f.cubit.receive(7, oneLine())));
    // A detail read during the action must not clear busy.
    awaitTask(f.cubit.refreshDetail(7));
    QVERIFY(f.cubit.busy());
    // Releases the first receipt, which then reads the notice again and gives true.
    f.repo.heldActions.settle(0, 0);
    QVERIFY(awaitTask(std::move(first)));
    QCOMPARE(f.repo.calls, (QStringList{"receive 7 WH-SH 1", "get 7"}));
  }

  void locationsPassThrough() {
    FakeAsnRepository repo;
    // Location id 0 and a real location, so the exact list passed through can be compared.
    repo.locations = {{0, QStringLiteral("virtual")}, {101, QStringLiteral("A-01-01")}};
    AsnCubit cubit(repo);
    QCOMPARE(awaitTask(cubit.listLocations(QStringLiteral("WH-SH"))), repo.locations);
    repo.locationsError = std::make_exception_ptr(AsnNetworkFailure());
    // A failure here reaches the caller as an exception and is not turned into a failure state.
    QVERIFY_THROWS_EXCEPTION(AsnNetworkFailure,
                             awaitTask(cubit.listLocations(QStringLiteral("WH-SH"))));
    // listLocations leaves the state alone; this cubit was never loaded and still reports loading.
    QVERIFY(cubit.loading());
  }

  void closedHolderPublishesNothing() {
    FakeAsnRepository repo;
    // The read waits, so close() runs while it is still open.
    repo.holdGets = true;
    AsnCubit cubit(repo);
    // The spy is attached before the read starts, so any state publication from it, before or
    // after close, would be counted.
    QSignalSpy changes(&cubit, &AsnCubit::stateChanged);
    auto read = cubit.refreshDetail(7);
    cubit.close();
    repo.heldGets.settle(0, 0);
    awaitTask(std::move(read));
    QCOMPARE(changes.size(), 0);
  }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_GUILESS_MAIN(TestAsnCubit)
#include "tst_asn_cubit.moc"
