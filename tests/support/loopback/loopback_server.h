#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <functional>

class QTcpSocket;

using LoopbackHeaders = QList<QPair<QByteArray, QByteArray>>;

// One request as the loopback server received it.
struct LoopbackRequest {
  QByteArray method;
  QByteArray target;  // the request target as sent: path and query, still percent-encoded
  QByteArray version;
  LoopbackHeaders headers;  // in the order sent, names as sent
  QByteArray body;
  QByteArray raw;  // every byte of the request, head and body

  // The first header of that name (case-insensitive); empty when absent.
  QByteArray header(const QByteArray& name) const;
  bool hasHeader(const QByteArray& name) const;
  // The target up to the query.
  QByteArray path() const;
};

// One piece of a chunked answer, written after a pause.
struct LoopbackChunk {
  QByteArray data;
  int delayMs = 0;
};

// What the server does with one request. Build it with the static makers and the with* helpers:
//   LoopbackReply::json(404, R"({"message":"no such picking"})").withDelay(50)
//   LoopbackReply::stream().withChunk("data: 1\n\n", 20)   // stays open for push()
struct LoopbackReply {
  enum class Kind {
    respond,  // status line, headers, body (plain or chunked)
    stall,    // read the request and never answer
    drop,     // read the request, then reset the connection
    raw,      // write rawBytes as they are, then close
  };
  // How a chunked answer ends once its scripted chunks are written.
  enum class StreamEnd { finish, keepOpen, drop };

  Kind kind = Kind::respond;
  int status = 200;
  QByteArray reason;  // empty: the usual phrase for the status
  LoopbackHeaders headers;
  QByteArray body;
  int delayMs = 0;    // pause before the first byte of the answer (or before the drop)
  bool held = false;  // kept back until the server's releaseHeld() (then after delayMs)
  bool chunked = false;
  QList<LoopbackChunk> chunks;
  StreamEnd streamEnd = StreamEnd::finish;
  QByteArray rawBytes;

  static LoopbackReply json(int status, const QByteArray& body);
  static LoopbackReply text(int status, const QByteArray& body,
                            const QByteArray& contentType = "text/plain; charset=utf-8");
  static LoopbackReply empty(int status);
  static LoopbackReply redirect(int status, const QByteArray& location);
  static LoopbackReply stall();
  static LoopbackReply drop();
  static LoopbackReply raw(const QByteArray& bytes);
  // A chunked answer that stays open after its chunks; more data comes through push().
  static LoopbackReply stream(int status = 200,
                              const QByteArray& contentType = "text/event-stream");

  LoopbackReply& withHeader(const QByteArray& name, const QByteArray& value);
  LoopbackReply& withDelay(int ms);
  // Kept back until the test lets it go (LoopbackServer::releaseHeld): what a page shows while
  // its answer is on its way, for as long as the test looks, however slow the machine.
  LoopbackReply& heldBack();
  LoopbackReply& withReason(const QByteArray& phrase);
  LoopbackReply& withChunk(const QByteArray& data, int delayMs = 0);
  LoopbackReply& endingWith(StreamEnd end);
};

// A scripted HTTP/1.1 server on 127.0.0.1 and a free port, for tests. Every request is recorded
// (unless switched off) and answered with the next scripted reply; with none left, the handler
// decides, and without a handler the server answers 500 "nothing scripted" so a forgotten script
// shows up as a failure. Each plain answer closes its connection, and a closed connection leaves
// nothing behind. Destroying the server closes every connection.
class LoopbackServer : public QObject {
  Q_OBJECT
 public:
  // Listens on `port` (0: a free one chosen by the system); throws std::runtime_error naming the
  // port when it cannot.
  explicit LoopbackServer(QObject* parent = nullptr, quint16 port = 0);
  ~LoopbackServer() override;

  quint16 port() const;
  // "http://127.0.0.1:<port>"
  QString baseUrl() const;
  QUrl url(const QString& pathAndQuery = QString()) const;

  void enqueue(const LoopbackReply& reply);
  // Decides the answer when the queue is empty.
  void setHandler(std::function<LoopbackReply(const LoopbackRequest&)> handler);

  // A server that runs for long (the demo server) keeps no record of what it answered.
  void setRecording(bool on) { recording_ = on; }
  const QList<LoopbackRequest>& requests() const { return requests_; }
  int requestCount() const { return static_cast<int>(requests_.size()); }
  void clearRequests() { requests_.clear(); }

  // Open streams: chunked answers whose scripted chunks are written and that were kept open.
  int openStreamCount() const;
  // Writes one chunk to every open stream.
  void push(const QByteArray& data);
  // Ends every open stream with the last chunk and closes it.
  void endStreams();
  // Writes every answer kept back by heldBack(), in the order the requests came; those whose
  // connection has gone are forgotten.
  void releaseHeld();
  // The answers kept back and not yet released whose connection is still open.
  int heldCount() const;
  // Resets every connection, open streams and stalled requests alike.
  void dropConnections();
  // Stops listening; later connection attempts are refused. Open connections stay.
  void close();
  // Listens again on the same port after close().
  bool reopen();

 Q_SIGNALS:
  void requestReceived(const LoopbackRequest& request);
  void streamOpened();

 private:
  struct Connection;
  void onNewConnection();
  void onReadyRead(Connection* c);
  void answer(Connection* c, const LoopbackRequest& request);
  void answerAfterDelay(Connection* c, const LoopbackReply& reply);
  void writeAnswer(Connection* c, const LoopbackReply& reply);
  void writeChunks(Connection* c, const LoopbackReply& reply, int index);
  void forget(QTcpSocket* socket);

  QTcpServer server_;
  QList<LoopbackReply> queue_;
  std::function<LoopbackReply(const LoopbackRequest&)> handler_;
  QList<LoopbackRequest> requests_;
  QList<Connection*> connections_;
  QList<QPair<QPointer<QTcpSocket>, LoopbackReply>> held_;
  quint16 port_ = 0;
  bool recording_ = true;
};
