/*
 * Checks the loading-list cubit over the real repository and API client, with a keyed transport
 * that answers one list request from fixed JSON. The Rig builds that chain and turns the cubit's
 * state into text, so each test reads as a sequence of calls and expected screens: loading, a
 * filter with its list ids, or a failure.
 */
#include <QJsonDocument>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "features/loading/data/loading_repository_impl.h"
#include "features/loading/presentation/loading_cubit.h"
#include "support/api/keyed_transport.h"
#include "support/session/await_task.h"

namespace {

// Three lists, one of which has no status, so only list 1 matches LOADED and only list 3 matches
// HANDOVER.
const QByteArray kLists = R"({"items":[{"id":"1","status":"LOADED"},{"id":"2"},
  {"id":"3","status":"HANDOVER"}]})";

struct Rig {
  Rig() {
    transport.answers["GET /app/v1/loading-lists?page=1&pageSize=50"] =
        QJsonDocument::fromJson(kLists).object();
  }
  // What the page would show: the filter and the ids, or "failure: <message>".
  QString shown() const {
    if (const auto* ready = std::get_if<LoadingListReady>(&cubit.state())) {
      QStringList ids;
      for (const LoadingListInfo& list : ready->lists) ids << QString::number(list.id);
      // An absent status means no filter and is shown as all, so the unfiltered read renders as
      // all: 1,2,3.
      return ready->status.value_or("all") + ": " + ids.join(',');
    }
    if (const auto* failure = std::get_if<LoadingListFailure>(&cubit.state()))
      return "failure: " + failure->message;
    return "loading";
  }
  // Members are initialised in declaration order, so each object here exists before the next one
  // is given a reference to it, and they are destroyed in reverse.
  KeyedTransport transport;
  ApiClient api{transport};
  LoadingRepositoryImpl repository{api};
  LoadingCubit cubit{repository};
};

}  // namespace

class TestLoadingCubit : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void loadsAndRefreshesWithTheFilterInForce() {
    Rig rig;
    QCOMPARE(rig.shown(), QStringLiteral("loading"));
    awaitTask(rig.cubit.load());
    QCOMPARE(rig.shown(), QStringLiteral("all: 1,2,3"));
    awaitTask(rig.cubit.load(QStringLiteral("LOADED")));
    QCOMPARE(rig.shown(), QStringLiteral("LOADED: 1"));
    // Tapping the selected chip or pulling reads the same filter again.
    rig.transport.calls.clear();
    awaitTask(rig.cubit.refresh());
    QCOMPARE(rig.shown(), QStringLiteral("LOADED: 1"));
    // Exactly one transport call, so refresh reads once with the filter that was in force.
    QCOMPARE(rig.transport.calls.size(), 1);
  }

  // The failure keeps no filter: the retry reads all lists.
  void failureThenRetryShowsAll() {
    Rig rig;
    awaitTask(rig.cubit.load(QStringLiteral("HANDOVER")));
    rig.transport.failure = ApiException(503, "service down", ApiExceptionCategory::network);
    awaitTask(rig.cubit.refresh());
    QCOMPARE(rig.shown(), QStringLiteral("failure: "));
    rig.transport.failure.reset();
    awaitTask(rig.cubit.refresh());
    QCOMPARE(rig.shown(), QStringLiteral("all: 1,2,3"));
  }

  void closedHolderPublishesNothing() {
    Rig rig;
    // Closed before the load, the cubit does not publish the result, so the state stays at its
    // initial loading.
    rig.cubit.close();
    awaitTask(rig.cubit.load());
    QCOMPARE(rig.shown(), QStringLiteral("loading"));
  }
};

QTEST_GUILESS_MAIN(TestLoadingCubit)
#include "tst_loading_cubit.moc"
