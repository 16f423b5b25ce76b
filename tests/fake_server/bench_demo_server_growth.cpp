// Prints what the demo server costs as it answers more and more calls: the program run as under
// ./run.sh, sent blocks of 5,000 keyed POSTs (freeze and unfreeze of one stock record in turn,
// each with an Idempotency-Key of its own, one after the other as a draining client sends them),
// with its resident memory and the time per POST after each block, and the machine's load
// average. A server that keeps something per call shows it as memory that climbs block after
// block and time per POST that grows with it; one that keeps only the answers of the remembered
// keys levels off once that many keys came in.
//
// bench_demo_server_growth [blocks=4] [server program, this build's by default]: another build's
// server shows what changed.

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <QtTest>

#include "support/fake_server/fake_auth.h"
#include "support/fake_server/fake_wms_server.h"

namespace {

constexpr int kBlock = 5000;
const QByteArray kAesKey = "TarvoltDemoKey16";

quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

QString loadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
  return QString::fromLatin1(f.readAll()).section(' ', 0, 2);
}

// The resident memory of a process in KB (0 when it cannot be read).
qint64 residentKb(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

struct Answer {
  int status = 0;
  QByteArray body;
};

Answer send(QNetworkAccessManager& net, const QString& url, const QByteArray& verb,
            const QByteArray& token, const QByteArray& body, const QByteArray& key = {}) {
  QNetworkRequest request{QUrl(url)};
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
  if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token);
  if (!key.isEmpty()) request.setRawHeader("Idempotency-Key", key);
  QNetworkReply* reply = net.sendCustomRequest(request, verb, body);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
  reply->deleteLater();
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int blocks = argc > 1 ? std::max(1, atoi(argv[1])) : 4;
  const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : TARVOLT_FAKE_SERVER;
  QTextStream out(stdout);

  QTemporaryDir dir;
  const quint16 port = freePort();
  const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
  const QString envFile = dir.filePath(QStringLiteral(".env"));
  {
    QFile env(envFile);
    if (!env.open(QIODevice::WriteOnly)) return 1;
    env.write(QStringLiteral("API_BASE_URL=%1\nSSE_URL=%1/app/v1/events\nAES_KEY=%2\n")
                  .arg(base, QString::fromLatin1(kAesKey))
                  .toUtf8());
  }
  QProcess server;
  QString log;
  QObject::connect(&server, &QProcess::readyReadStandardOutput, &server,
                   [&] { log += QString::fromUtf8(server.readAllStandardOutput()); });
  server.start(program, {"--env", envFile, "--port", QString::number(port), "--notify-every", "0"});
  if (!QTest::qWaitFor([&] { return log.contains("listening"); }, 10000)) {
    out << "the demo server did not start\n";
    return 1;
  }

  QNetworkAccessManager net;
  const QJsonObject login{{"grant_type", "password"},
                          {"username", "picker"},
                          {"tenant_code", "DEMO"},
                          {"password", FakeAuth::encryptPassword(kAesKey, "picker123")}};
  const Answer signedIn = send(net, base + "/app/v1/login", "POST", {},
                               QJsonDocument(login).toJson(QJsonDocument::Compact));
  const QByteArray token =
      QJsonDocument::fromJson(signedIn.body).object().value("access_token").toString().toUtf8();
  const Answer quants = send(net, base + "/app/v1/stock-quants?pageSize=1", "GET", token, {});
  const QJsonArray items = QJsonDocument::fromJson(quants.body).object().value("items").toArray();
  if (token.isEmpty() || items.isEmpty()) {
    out << "sign-in or stock read failed: " << signedIn.status << ' ' << quants.status << '\n';
    return 1;
  }
  const QString quant =
      base + "/app/v1/stock-quants/" + items.first().toObject().value("id").toVariant().toString();

  out << program << ", " << kBlock << " keyed POSTs per block (this build remembers "
      << FakeWmsServer::kRememberedKeys << " keys); load average at start " << loadAverage()
      << '\n';
  out << "before the first block: RSS "
      << QString::number(residentKb(server.processId()) / 1024.0, 'f', 1) << " MB\n";
  out.flush();
  int refused = 0;
  for (int block = 1; block <= blocks; ++block) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kBlock; ++i) {
      const QByteArray key = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
      const Answer a =
          send(net, quant + (i % 2 ? ":unfreeze" : ":freeze"), "POST", token, "{}", key);
      if (a.status != 200) ++refused;
    }
    const double msPerPost = double(clock.nsecsElapsed()) / 1e6 / kBlock;
    out << "block " << block << ": " << QString::number(msPerPost, 'f', 3) << " ms per POST, RSS "
        << QString::number(residentKb(server.processId()) / 1024.0, 'f', 1) << " MB, load "
        << loadAverage() << '\n';
    out.flush();
  }
  if (refused) out << refused << " POSTs were not answered 200\n";
  server.kill();
  server.waitForFinished(5000);
  return refused ? 1 : 0;
}
