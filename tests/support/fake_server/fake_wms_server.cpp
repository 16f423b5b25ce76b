/*
 * Runs the demo server. The constructor loads the sample data into the store, gives each user to
 * FakeAuth, installs the route families, starts the loopback listener and runs a keep-alive timer
 * for the event streams. Each request goes through handle, which counts it and applies the first
 * matching scripted fault. It then reaches dispatch, which routes it, checks the bearer on
 * non-public routes, refuses non-object POST/PUT bodies and replays remembered answers for
 * repeated Idempotency-Keys.
 */
#include "support/fake_server/fake_wms_server.h"

#include <QFile>
#include <QJsonDocument>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "support/loopback/loopback_server.h"

namespace {

// Throws instead of returning an empty object, so a missing or unparsable data file stops the
// constructor; main reports the message and exits with 1.
QJsonObject readJsonFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("cannot read sample data " + path.toStdString());
  }
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
  if (!doc.isObject()) {
    throw std::runtime_error("sample data " + path.toStdString() +
                             " is not a JSON object: " + error.errorString().toStdString());
  }
  return doc.object();
}

// An event-stream answer opens with a ": connected" comment chunk; other answers are text when a
// content type is set, and JSON otherwise.
LoopbackReply toReply(const FakeResponse& r) {
  if (r.eventStream) {
    return LoopbackReply::stream(r.status).withChunk(": connected\n\n");
  }
  if (!r.contentType.isEmpty()) return LoopbackReply::text(r.status, r.body, r.contentType);
  return LoopbackReply::json(r.status, r.body);
}

}  // namespace

QJsonObject FakeWmsServer::builtInSampleData() {
  return readJsonFile(QStringLiteral(":/fake_server/sample_data.json"));
}

// The explicit token secret is used when set. Only when it is empty and a file is named is
// FakeAuth::keptSecret read from that file; otherwise the empty option is handed to FakeAuth.
FakeWmsServer::FakeWmsServer(Options options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      auth_(options_.aesKey, options_.tokenSecret.isEmpty() && !options_.tokenSecretFile.isEmpty()
                                 ? FakeAuth::keptSecret(options_.tokenSecretFile)
                                 : options_.tokenSecret) {
  Q_INIT_RESOURCE(fake_server);
  const QJsonObject data = options_.sampleDataFile.isEmpty()
                               ? builtInSampleData()
                               : readJsonFile(options_.sampleDataFile);
  store_.load(data);
  for (const QJsonValue& v : data.value(QStringLiteral("users")).toArray()) {
    const QJsonObject u = v.toObject();
    auth_.addUser({FakeStore::idOf(u), u.value(QStringLiteral("username")).toString(),
                   u.value(QStringLiteral("password")).toString(),
                   u.value(QStringLiteral("tenantCode")).toString()});
  }
  auth_.setAccessLifetimeSeconds(options_.accessLifetimeSeconds);
  // Routes are installed before the listener and its handler exist, so the first request already
  // finds the full router.
  installRoutes();

  http_ = std::make_unique<LoopbackServer>(nullptr, options_.port);
  http_->setRecording(false);
  http_->setHandler([this](const LoopbackRequest& r) { return handle(r); });

  keepAlive_.setInterval(options_.keepAliveMs);
  // Each tick pushes an SSE comment block, which event readers ignore, to keep idle streams busy.
  connect(&keepAlive_, &QTimer::timeout, this, [this] { http_->push(": keep-alive\n\n"); });
  keepAlive_.start();
}

FakeWmsServer::~FakeWmsServer() = default;

QString FakeWmsServer::baseUrl() const {
  return http_->baseUrl();
}
QString FakeWmsServer::eventUrl() const {
  return baseUrl() + options_.eventPath;
}

void FakeWmsServer::installRoutes() {
  router_.add(QStringLiteral("GET"), options_.eventPath, [](FakeCall&) {
    FakeResponse r;
    r.eventStream = true;
    return r;
  });
  installAuthRoutes(*this);
  installProductRoutes(*this);
  installPickingRoutes(*this);
  installOutboundPhotoRoutes(*this);
  installTaskRoutes(*this);
  installProfileRoutes(*this);
  installConsumableRoutes(*this);
  // Before the serial records, which name the first notices.
  installAsnRoutes(*this);
  installSerialRoutes(*this);
  installApprovalRoutes(*this);
  installMfaRoutes(*this);
  installNotificationRoutes(*this);
  installDashboardRoutes(*this);
  installLoadingRoutes(*this);
  installWaveRoutes(*this);
  installRmaRoutes(*this);
  installCycleCountRoutes(*this);
  installWorkbenchRoutes(*this);
}

// Faults stay in the order scripted, and handle uses the first whose prefix matches. An earlier,
// broader prefix therefore shadows a later, narrower one until its count runs out.
void FakeWmsServer::scriptFault(const QString& pathPrefix, Fault fault) {
  faults_ << qMakePair(pathPrefix, fault);
}

void FakeWmsServer::clearFaults() {
  faults_.clear();
}

void FakeWmsServer::releaseHeld() {
  http_->releaseHeld();
}

int FakeWmsServer::heldCount() const {
  return http_->heldCount();
}

void FakeWmsServer::setActionFault(const QString& action, bool on) {
  if (on)
    failingActions_.insert(action);
  else
    failingActions_.remove(action);
}

void FakeWmsServer::setReachable(bool reachable) {
  if (reachable == reachable_) return;
  reachable_ = reachable;
  if (reachable) {
    http_->reopen();
  } else {
    http_->close();
    http_->dropConnections();
  }
}

void FakeWmsServer::publishEvent(const QJsonObject& payload) {
  const QByteArray data = QJsonDocument(payload).toJson(QJsonDocument::Compact);
  // SSE framing is an event line, one data line and a blank line. The compact form keeps the JSON
  // on one line, since a newline in it would end the data field.
  http_->push("event: wms-event\ndata: " + data + "\n\n");
}

int FakeWmsServer::openEventStreams() const {
  return http_->openStreamCount();
}

int FakeWmsServer::callCount(const QString& method, const QString& path) const {
  return calls_.value(method + QLatin1Char(' ') + path);
}

LoopbackReply FakeWmsServer::handle(const LoopbackRequest& raw) {
  // The decoded path is used only in messages. Routing, fault prefixes and call counts go by the
  // path as sent, so a test must name percent-encoded paths in that form.
  const QUrl url(QString::fromUtf8(raw.target));
  FakeRequest request;
  request.method = QString::fromLatin1(raw.method);
  request.path = url.path(QUrl::FullyDecoded);
  request.query = QUrlQuery(url.query(QUrl::FullyEncoded));
  request.body = raw.body;
  request.authorization = raw.header("Authorization");
  request.idempotencyKey = raw.header("Idempotency-Key");
  const QString encodedPath = QString::fromUtf8(raw.path());
  if (options_.watchCalls) {
    calls_[request.method + QLatin1Char(' ') + encodedPath] += 1;
    callLog_ << request.method + QLatin1Char(' ') + QString::fromUtf8(raw.target);
  }
  if (options_.logCalls && request.method != QLatin1String("GET")) {
    std::printf("wms_fake_server: %s %s key=%s\n", qPrintable(request.method),
                qPrintable(encodedPath), request.idempotencyKey.constData());
    std::fflush(stdout);
  }

  // A holdReads fault lets non-GET calls fall through to later faults or to plain dispatch. A
  // fault with times above zero is copied, counted down and erased at zero. Every case returns at
  // once, so the erased iterator is never used again; times -1 never changes.
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (!encodedPath.startsWith(it->first)) continue;
    if (it->second.kind == Fault::Kind::holdReads && request.method != QLatin1String("GET"))
      continue;
    Fault fault = it->second;
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    switch (fault.kind) {
      case Fault::Kind::status:
        return toReply(FakeResponse::error(
                           fault.status, QStringLiteral("SCRIPTED_FAULT"),
                           {QStringLiteral("预设故障"), QStringLiteral("scripted fault")}))
            .withDelay(fault.delayMs);
      case Fault::Kind::drop:
        return LoopbackReply::drop();
      case Fault::Kind::malformed:
        // Status 200 with a JSON body cut short, so the client's parser fails rather than its
        // status check.
        return LoopbackReply::json(200, "{\"items\": [");
      case Fault::Kind::delay:
        return toReply(dispatch(request, encodedPath)).withDelay(fault.delayMs);
      case Fault::Kind::hold:
      case Fault::Kind::holdReads:
        return toReply(dispatch(request, encodedPath)).heldBack();
      case Fault::Kind::applyThenDrop:
        // The handler runs and changes the store, and then the connection is dropped, so the
        // client loses the answer to an operation that happened.
        dispatch(request, encodedPath);
        return LoopbackReply::drop();
    }
  }
  return toReply(dispatch(request, encodedPath));
}

FakeResponse FakeWmsServer::dispatch(const FakeRequest& request, const QString& encodedPath) {
  const FakeRouter::Match match = router_.match(request.method, encodedPath);
  if (!match.handler) {
    return match.pathKnown ? FakeResponse::error(405, QStringLiteral("METHOD_NOT_ALLOWED"),
                                                 {QStringLiteral("不支持的请求方法"),
                                                  QStringLiteral("method not allowed")})
                           : FakeResponse::notFound({QStringLiteral("接口 ") + request.path,
                                                     QStringLiteral("route ") + request.path});
  }
  // userId stays 0 on public routes, so their idempotency keys all share the user part 0.
  FakeCall call{request, match.params, 0};
  if (!match.isPublic) {
    const auto user = auth_.userOf(request.authorization);
    if (!user) {
      return FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"),
                                 {QStringLiteral("请重新登录"), QStringLiteral("sign in again")});
    }
    call.userId = *user;
  }
  // The body check comes after the token check, so an unauthenticated POST with a bad body gets
  // 401, not 400.
  if ((request.method == QLatin1String("POST") || request.method == QLatin1String("PUT")) &&
      !request.jsonBody()) {
    return FakeResponse::badRequest(
        {QStringLiteral("请求内容不是 JSON 对象"), QStringLiteral("body is not a JSON object")});
  }
  if (request.idempotencyKey.isEmpty()) return (*match.handler)(call);
  // A repeated key gets the first answer and the operation is not done again. Keys are the
  // client's, so they count per user, and per call in case one key served several calls.
  const QString repeat = QString::number(call.userId) + QLatin1Char(' ') + request.method +
                         QLatin1Char(' ') + encodedPath + QLatin1Char(' ') +
                         QString::fromUtf8(request.idempotencyKey);
  // For example, user 7 posting to /app/v1/approvals:approve with key k is remembered as "7 POST
  // /app/v1/approvals:approve k". The same key from another user or path runs the handler.
  const auto first = firstAnswers_.constFind(repeat);
  if (first != firstAnswers_.constEnd()) return *first;
  FakeResponse response = (*match.handler)(call);
  // A server fault did not perform the operation: the next attempt with the key is a new one.
  if (!response.eventStream && response.status < 500) {
    firstAnswers_.insert(repeat, response);
    keyOrder_.push_back(repeat);
    // Keeps at most rememberedKeys answers and drops the oldest first; with 2, a third key evicts
    // the first. A negative setting counts as 0, which removes each answer as soon as it is
    // stored.
    if (keyOrder_.size() > std::size_t(std::max(options_.rememberedKeys, 0))) {
      firstAnswers_.remove(keyOrder_.front());
      keyOrder_.pop_front();
    }
  }
  return response;
}
