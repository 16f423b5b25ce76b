#include "support/loopback/loopback_server.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <stdexcept>
#include <utility>

#include <sys/socket.h>

namespace {

// Unlisted codes get the phrase "Status"; withReason overrides any phrase.
QByteArray reasonFor(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 409:
      return "Conflict";
    case 422:
      return "Unprocessable Entity";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

bool hasHeaderIn(const LoopbackHeaders& headers, const QByteArray& name) {
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Closes with a reset rather than an orderly end, as a crashed server or a cut cable would.
void resetConnection(QTcpSocket* socket) {
  const qintptr fd = socket->socketDescriptor();
  if (fd >= 0) {
    // Linger on with a zero time-out makes the close send a reset.
    linger l{1, 0};
    ::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }
  socket->abort();
}

// An empty chunk would end the body, so empty data writes nothing.
QByteArray chunkOf(const QByteArray& data) {
  // A chunk is the size in hex, CRLF, the data, CRLF: 26 bytes start with "1a\r\n".
  if (data.isEmpty()) return {};
  return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

}  // namespace

QByteArray LoopbackRequest::header(const QByteArray& name) const {
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  return {};
}

bool LoopbackRequest::hasHeader(const QByteArray& name) const {
  return hasHeaderIn(headers, name);
}

QByteArray LoopbackRequest::path() const {
  // The target up to, but not including, the '?'.
  const qsizetype q = target.indexOf('?');
  return q < 0 ? target : target.left(q);
}

LoopbackReply LoopbackReply::json(int status, const QByteArray& body) {
  return text(status, body, "application/json; charset=utf-8");
}

LoopbackReply LoopbackReply::text(int status, const QByteArray& body,
                                  const QByteArray& contentType) {
  LoopbackReply r;
  r.status = status;
  r.body = body;
  r.headers.append({"Content-Type", contentType});
  return r;
}

LoopbackReply LoopbackReply::empty(int status) {
  LoopbackReply r;
  r.status = status;
  return r;
}

LoopbackReply LoopbackReply::redirect(int status, const QByteArray& location) {
  LoopbackReply r;
  r.status = status;
  r.headers.append({"Location", location});
  return r;
}

LoopbackReply LoopbackReply::stall() {
  LoopbackReply r;
  r.kind = Kind::stall;
  return r;
}

LoopbackReply LoopbackReply::drop() {
  LoopbackReply r;
  r.kind = Kind::drop;
  return r;
}

LoopbackReply LoopbackReply::raw(const QByteArray& bytes) {
  LoopbackReply r;
  r.kind = Kind::raw;
  r.rawBytes = bytes;
  return r;
}

// writeAnswer adds chunked transfer encoding and leaves out "Connection: close" for keepOpen, so
// the stream stays open for push.
LoopbackReply LoopbackReply::stream(int status, const QByteArray& contentType) {
  LoopbackReply r;
  r.status = status;
  r.chunked = true;
  r.streamEnd = StreamEnd::keepOpen;
  r.headers.append({"Content-Type", contentType});
  r.headers.append({QByteArray("Cache-Control"), QByteArray("no-cache")});
  return r;
}

LoopbackReply& LoopbackReply::withHeader(const QByteArray& name, const QByteArray& value) {
  headers.append({name, value});
  return *this;
}

LoopbackReply& LoopbackReply::heldBack() {
  held = true;
  return *this;
}

LoopbackReply& LoopbackReply::withDelay(int ms) {
  delayMs = ms;
  return *this;
}

LoopbackReply& LoopbackReply::withReason(const QByteArray& phrase) {
  reason = phrase;
  return *this;
}

// Any chunk makes the reply chunked; delay is the pause in ms before this chunk.
LoopbackReply& LoopbackReply::withChunk(const QByteArray& data, int delay) {
  chunked = true;
  chunks.append({data, delay});
  return *this;
}

LoopbackReply& LoopbackReply::endingWith(StreamEnd end) {
  streamEnd = end;
  return *this;
}

// The server's state for one socket: bytes read so far, whether a request was taken, and whether
// it is an open stream.
struct LoopbackServer::Connection {
  QPointer<QTcpSocket> socket;
  QByteArray buffer;
  bool busy = false;  // a request was read; further bytes are not parsed
  bool streaming = false;
};

LoopbackServer::LoopbackServer(QObject* parent, quint16 port) : QObject(parent) {
  // A port that is taken is the caller's to report (the demo server prints it and exits).
  if (!server_.listen(QHostAddress::LocalHost, port)) {
    // Throws instead of running without a port.
    throw std::runtime_error(QStringLiteral("cannot listen on 127.0.0.1:%1: %2")
                                 .arg(port)
                                 .arg(server_.errorString())
                                 .toStdString());
  }
  port_ = server_.serverPort();
  connect(&server_, &QTcpServer::newConnection, this, &LoopbackServer::onNewConnection);
}

LoopbackServer::~LoopbackServer() {
  for (Connection* c : std::as_const(connections_)) {
    if (c->socket) {
      // Disconnecting first keeps the destroyed handler from deleting c a second time when the
      // socket is deleted here.
      c->socket->disconnect(this);
      c->socket->abort();
      delete c->socket;
    }
    delete c;
  }
}

quint16 LoopbackServer::port() const {
  return port_;
}

QString LoopbackServer::baseUrl() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

QUrl LoopbackServer::url(const QString& pathAndQuery) const {
  return QUrl(baseUrl() + pathAndQuery);
}

void LoopbackServer::enqueue(const LoopbackReply& reply) {
  queue_.append(reply);
}

void LoopbackServer::setHandler(std::function<LoopbackReply(const LoopbackRequest&)> handler) {
  handler_ = std::move(handler);
}

int LoopbackServer::openStreamCount() const {
  int n = 0;
  for (const Connection* c : connections_)
    if (c->streaming && c->socket && c->socket->state() == QAbstractSocket::ConnectedState) ++n;
  return n;
}

void LoopbackServer::push(const QByteArray& data) {
  // Writes to every open stream; empty data writes nothing rather than ending them.
  for (Connection* c : std::as_const(connections_))
    if (c->streaming && c->socket) c->socket->write(chunkOf(data));
}

void LoopbackServer::endStreams() {
  for (Connection* c : std::as_const(connections_)) {
    if (c->streaming && c->socket) {
      c->streaming = false;
      // The zero-size chunk ends the body, then the connection closes in order.
      c->socket->write("0\r\n\r\n");
      c->socket->disconnectFromHost();
    }
  }
}

void LoopbackServer::releaseHeld() {
  // Empties held_ before answering, and each reply is answered with held cleared, so nothing is
  // held again. Entries whose socket or record is gone are skipped.
  const auto held = std::exchange(held_, {});
  for (const auto& [socket, reply] : held) {
    if (!socket) continue;
    for (Connection* c : std::as_const(connections_)) {
      if (c->socket != socket) continue;
      LoopbackReply now = reply;
      now.held = false;
      answerAfterDelay(c, now);
      break;
    }
  }
}

int LoopbackServer::heldCount() const {
  int open = 0;
  for (const auto& entry : held_)
    if (entry.first && entry.first->state() == QAbstractSocket::ConnectedState) ++open;
  return open;
}

void LoopbackServer::dropConnections() {
  // Works on a copy of the list, since aborting a socket can run handlers while the loop is still
  // going.
  const auto all = connections_;
  for (Connection* c : all)
    if (c->socket) resetConnection(c->socket);
}

void LoopbackServer::close() {
  // Stops new connections only; open ones keep running. reopen listens on the same port again and
  // fails if that port is taken.
  server_.close();
}

bool LoopbackServer::reopen() {
  return server_.isListening() || server_.listen(QHostAddress::LocalHost, port_);
}

void LoopbackServer::onNewConnection() {
  // Takes every pending connection, since one signal can stand for several.
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    socket->setParent(this);
    auto* c = new Connection{socket, {}, false, false};
    connections_.append(c);
    connect(socket, &QTcpSocket::readyRead, this, [this, c] { onReadyRead(c); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
    // The record goes with its socket: every timer scheduled for a connection runs in the
    // socket's context, so none is left to find the record gone.
    connect(socket, &QObject::destroyed, this, [this, c] {
      connections_.removeOne(c);
      delete c;
    });
  }
}

// Ends streaming on the socket and deletes it later; its destroyed signal then removes the record.
void LoopbackServer::forget(QTcpSocket* socket) {
  for (Connection* c : std::as_const(connections_))
    if (c->socket == socket) c->streaming = false;
  socket->deleteLater();
}

void LoopbackServer::onReadyRead(Connection* c) {
  if (!c->socket) return;
  c->buffer += c->socket->readAll();
  // Once a request is taken, later bytes pile up in the buffer unparsed.
  if (c->busy) return;
  const qsizetype headEnd = c->buffer.indexOf("\r\n\r\n");
  if (headEnd < 0) return;

  LoopbackRequest request;
  // Split on '\n' and trimmed, so CRLF and bare LF lines both work.
  const QList<QByteArray> lines = c->buffer.left(headEnd).split('\n');
  const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
  request.method = start.value(0);
  request.target = start.value(1);
  request.version = start.value(2);
  qsizetype contentLength = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    // Lines with no colon, or a colon first, are skipped.
    if (colon <= 0) continue;
    const QByteArray name = line.left(colon).trimmed();
    const QByteArray value = line.mid(colon + 1).trimmed();
    request.headers.append({name, value});
    if (name.compare("content-length", Qt::CaseInsensitive) == 0)
      contentLength = value.toLongLong();
  }
  // With the head ending at offset 100 and Content-Length 5, 109 bytes are needed; fewer waits for
  // the next readyRead.
  const qsizetype total = headEnd + 4 + contentLength;
  if (c->buffer.size() < total) return;
  request.body = c->buffer.mid(headEnd + 4, contentLength);
  request.raw = c->buffer.left(total);
  c->buffer.remove(0, total);
  c->busy = true;
  if (recording_) requests_.append(request);
  Q_EMIT requestReceived(request);
  answer(c, request);
}

void LoopbackServer::answer(Connection* c, const LoopbackRequest& request) {
  LoopbackReply reply;
  if (!queue_.isEmpty()) {
    reply = queue_.takeFirst();
  } else if (handler_) {
    reply = handler_(request);
  } else {
    reply = LoopbackReply::text(500, "loopback: nothing scripted");
  }
  // A stall sends nothing; the connection stays until the client closes it.
  if (reply.kind == LoopbackReply::Kind::stall) return;
  if (reply.held) {
    // Held with its socket; releaseHeld answers it later if the socket still has a record.
    held_.append({c->socket, reply});
    return;
  }
  answerAfterDelay(c, reply);
}

void LoopbackServer::answerAfterDelay(Connection* c, const LoopbackReply& reply) {
  if (reply.delayMs <= 0) {
    writeAnswer(c, reply);
    return;
  }
  // Using the socket as the timer's context means the timer does not fire once the socket, and
  // with it c, is gone.
  QTimer::singleShot(reply.delayMs, c->socket.data(), [this, c, reply] { writeAnswer(c, reply); });
}

void LoopbackServer::writeAnswer(Connection* c, const LoopbackReply& reply) {
  QTcpSocket* socket = c->socket;
  if (!socket) return;
  switch (reply.kind) {
    case LoopbackReply::Kind::stall:
      return;
    case LoopbackReply::Kind::drop:
      resetConnection(socket);
      return;
    case LoopbackReply::Kind::raw:
      socket->write(reply.rawBytes);
      socket->disconnectFromHost();
      return;
    case LoopbackReply::Kind::respond:
      break;
  }
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                    (reply.reason.isEmpty() ? reasonFor(reply.status) : reply.reason) + "\r\n";
  for (const auto& h : reply.headers) head += h.first + ": " + h.second + "\r\n";
  if (reply.chunked) {
    head += "Transfer-Encoding: chunked\r\n";
  } else if (!hasHeaderIn(reply.headers, "content-length")) {
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
  }
  // Every reply except a keepOpen stream announces the close it performs.
  if (!reply.chunked || reply.streamEnd != LoopbackReply::StreamEnd::keepOpen)
    head += "Connection: close\r\n";
  head += "\r\n";
  socket->write(head);
  if (!reply.chunked) {
    socket->write(reply.body);
    // A non-chunked reply writes its body and then closes in order once the data is written.
    socket->disconnectFromHost();
    return;
  }
  // The body goes out as the first chunk, before any scripted chunk.
  if (!reply.body.isEmpty()) socket->write(chunkOf(reply.body));
  writeChunks(c, reply, 0);
}

void LoopbackServer::writeChunks(Connection* c, const LoopbackReply& reply, int index) {
  QTcpSocket* socket = c->socket;
  if (!socket) return;
  while (index < reply.chunks.size()) {
    const LoopbackChunk& chunk = reply.chunks[index];
    // Chunks {a, 0} and {b, 50} write a, pause 50 ms, then resume at b with its delay zeroed, so b
    // is written without a second wait.
    if (chunk.delayMs > 0) {
      // The pause before this chunk; the chunk itself is written when it ends.
      LoopbackReply rest = reply;
      rest.chunks[index].delayMs = 0;
      QTimer::singleShot(chunk.delayMs, socket,
                         [this, c, rest, index] { writeChunks(c, rest, index); });
      return;
    }
    socket->write(chunkOf(chunk.data));
    ++index;
  }
  switch (reply.streamEnd) {
    case LoopbackReply::StreamEnd::finish:
      socket->write("0\r\n\r\n");
      socket->disconnectFromHost();
      break;
    case LoopbackReply::StreamEnd::drop:
      // flush hands the chunks written so far to the socket before the reset.
      socket->flush();
      resetConnection(socket);
      break;
    case LoopbackReply::StreamEnd::keepOpen:
      // No closing chunk is sent; push and endStreams write to this connection later.
      c->streaming = true;
      Q_EMIT streamOpened();
      break;
  }
}
