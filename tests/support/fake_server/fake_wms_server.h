#pragma once

#include <QSet>

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <memory>

#include "support/fake_server/fake_auth.h"
#include "support/fake_server/fake_http.h"
#include "support/fake_server/fake_store.h"

class LoopbackServer;
struct LoopbackRequest;
struct LoopbackReply;

// The local demo warehouse server: answers the client's /app/v1/ calls and the event stream from
// in-memory sample data, on 127.0.0.1 only. Used in-process by integration tests and as the
// program wms_fake_server by ./run.sh. Faults can be scripted per path, and the whole server can
// be made unreachable and reachable again. A call that repeats an Idempotency-Key (per user and
// call) is answered with the first answer to that key, without doing the operation again. Beyond
// the answers of the last kRememberedKeys keys (and the call counts a test asks for) it keeps
// nothing of the calls it answered, so one left running does not grow.
class FakeWmsServer : public QObject {
  Q_OBJECT
 public:
  // How many Idempotency-Keys are answered again from memory; the oldest is forgotten first. A
  // client repeats a key when an answer was lost, at its next attempts: far fewer calls back.
  static constexpr int kRememberedKeys = 10000;

  struct Options {
    QByteArray aesKey;  // the client's AES_KEY
    quint16 port = 0;   // 0: any free port
    QString eventPath = QStringLiteral("/app/v1/events");
    QString sampleDataFile;  // empty: the built-in sample data
    qint64 accessLifetimeSeconds = 3600;
    int keepAliveMs = 15000;
    // Signs the access tokens; a server started again with the same one keeps its clients
    // signed in. Empty: the one kept in tokenSecretFile, else a fresh one for every run.
    QByteArray tokenSecret;
    // Where the demo keeps its secret between runs (FakeAuth::keptSecret).
    QString tokenSecretFile;
    // Each call that is not a GET is written to the standard output with its Idempotency-Key.
    bool logCalls = false;
    // How many keys are remembered (a test sees the oldest go without sending thousands).
    int rememberedKeys = kRememberedKeys;
    // Counts the calls and keeps their log (callCount, callLog) for a test to read. The program
    // keeps neither: it runs for as long as it is left running.
    bool watchCalls = true;
  };

  explicit FakeWmsServer(Options options, QObject* parent = nullptr);
  ~FakeWmsServer() override;

  QString baseUrl() const;  // "http://127.0.0.1:<port>"
  QString eventUrl() const;

  FakeStore& store() { return store_; }
  FakeAuth& auth() { return auth_; }
  FakeRouter& router() { return router_; }

  // A scripted fault for requests whose path starts with `pathPrefix`, for the next `times`
  // requests (-1: until cleared). A `status` fault answers after `delayMs`, as a stalled server
  // does before it gives up. `applyThenDrop` performs the call and then resets the
  // connection instead of answering: the answer is lost after the server acted. `hold`
  // performs the call and keeps its answer back until `releaseHeld` (or the server goes);
  // `holdReads` does so for the reads (GET) only, and lets the postings under the path go by.
  struct Fault {
    enum class Kind { status, delay, drop, malformed, applyThenDrop, hold, holdReads };
    Kind kind = Kind::status;
    int status = 500;
    int delayMs = 0;
    int times = -1;
  };
  void scriptFault(const QString& pathPrefix, Fault fault);
  void clearFaults();
  // Sends the answers that `hold` faults kept back.
  void releaseHeld();
  // The answers kept back and not yet sent, on connections still open.
  int heldCount() const;
  // A picking action ("create", "confirm", "pick", "check", "pack", "validate", "cancel")
  // answered with 503 while switched on, so that offline queuing can be shown. "action@TYPE"
  // ("create@INTERNAL") hits only pickings of that type.
  void setActionFault(const QString& action, bool on);
  bool actionFault(const QString& action, const QString& pickingType = {}) const {
    return failingActions_.contains(action) ||
           (!pickingType.isEmpty() &&
            failingActions_.contains(action + QLatin1Char('@') + pickingType));
  }

  // Unreachable: stops listening and resets every connection, so calls are refused.
  void setReachable(bool reachable);
  bool reachable() const { return reachable_; }

  // Sends a "wms-event" block with this payload to every connected event stream.
  void publishEvent(const QJsonObject& payload);
  int openEventStreams() const;

  // How many calls each "METHOD path" received (for exactly-once checks), while watched.
  int callCount(const QString& method, const QString& path) const;
  // Every call since the last `clearCallLog`, in order, as "METHOD target" (the path as sent,
  // with its query): what reached the server while a test watched.
  const QStringList& callLog() const { return callLog_; }
  void clearCallLog() { callLog_.clear(); }

  // The sample data shipped with the server.
  static QJsonObject builtInSampleData();

 private:
  LoopbackReply handle(const LoopbackRequest& raw);
  FakeResponse dispatch(const FakeRequest& request, const QString& encodedPath);
  void installRoutes();

  Options options_;
  std::unique_ptr<LoopbackServer> http_;
  FakeStore store_;
  FakeAuth auth_;
  FakeRouter router_;
  QList<QPair<QString, Fault>> faults_;
  QHash<QString, int> calls_;
  QStringList callLog_;
  QSet<QString> failingActions_;
  // The first answer to each remembered Idempotency-Key, by "user method path key", and those
  // keys from the oldest.
  QHash<QString, FakeResponse> firstAnswers_;
  std::deque<QString> keyOrder_;
  QTimer keepAlive_;
  bool reachable_ = true;
};

// Route families; each adds its calls to the router.
void installAuthRoutes(FakeWmsServer& server);
void installProductRoutes(FakeWmsServer& server);
void installOutboundPhotoRoutes(FakeWmsServer& server);
void installPickingRoutes(FakeWmsServer& server);
void installTaskRoutes(FakeWmsServer& server);
void installProfileRoutes(FakeWmsServer& server);
void installConsumableRoutes(FakeWmsServer& server);
void installAsnRoutes(FakeWmsServer& server);
void installSerialRoutes(FakeWmsServer& server);
void installApprovalRoutes(FakeWmsServer& server);
void installMfaRoutes(FakeWmsServer& server);
void installNotificationRoutes(FakeWmsServer& server);
void installDashboardRoutes(FakeWmsServer& server);
void installLoadingRoutes(FakeWmsServer& server);
void installWaveRoutes(FakeWmsServer& server);
void installRmaRoutes(FakeWmsServer& server);
void installCycleCountRoutes(FakeWmsServer& server);
void installWorkbenchRoutes(FakeWmsServer& server);
// A validated stocktake or transfer moves the stock it names.
void applyValidatedStockMoves(FakeStore& store, const QJsonObject& picking);
// Why a stocktake or transfer would take some stock below zero, as the server says it; empty when
// it would not.
FakeSaid stockShortfall(const FakeStore& store, const QJsonObject& picking);
// The largest amount a quantity, count, difference or weight of a request may have: the server
// keeps them in nine digits.
inline constexpr qint64 kServerAmountLimit = 999'999'999;
// Why the request's `field` holding `value` is refused as beyond kServerAmountLimit (or no whole
// number at all), as the server says it; nothing when it is within (or absent).
FakeSaid amountRefusal(const QJsonValue& value, const QString& field);
// Why goods of warehouse `warehouseCode` may not be put to `locationId` (a putaway, a restocked
// return), as the server says it: no location given, none of that id, a deleted one or one of
// another warehouse. Empty when they may go there.
FakeSaid locationRefusal(const FakeStore& store, std::optional<qint64> locationId,
                         const QString& warehouseCode);
