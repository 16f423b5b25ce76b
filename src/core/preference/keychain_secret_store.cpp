#include "core/preference/keychain_secret_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>
#include <memory>
#ifdef Q_OS_LINUX
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif

#include "core/async/clock.h"

namespace {

struct DeleteLater {
  void operator()(QObject* o) const { o->deleteLater(); }
};

template <class JobT>
using JobPtr = std::unique_ptr<JobT, DeleteLater>;

template <class JobT>
JobPtr<JobT> makeJob(const QString& service, const QString& key) {
  JobPtr<JobT> job(new JobT(service));
  // The job is ours to delete: its result is read after it reports finished.
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(key);
  return job;
}

// Starts the job and resumes when it has finished or `answerTime` has passed; answers whether it
// finished. A backend may finish inside start() already, so the flag is set up before starting.
QCoro::Task<bool> run(QKeychain::Job* job, std::chrono::milliseconds answerTime) {
  auto done = std::make_shared<bool>(false);
  QObject::connect(job, &QKeychain::Job::finished, job, [done] { *done = true; });
  job->start();
  if (*done) co_return true;
  const auto answered =
      co_await qCoro(job, &QKeychain::Job::finished,
                     std::chrono::milliseconds(clampTimerInterval(answerTime.count())));
  co_return answered.has_value();
}

// Whether a Secret Service runs on the session bus (on other platforms the keychain is part of
// the system and always there).
bool secretServiceRunning() {
#ifdef Q_OS_LINUX
  QDBusConnection bus = QDBusConnection::sessionBus();
  return bus.isConnected() && bus.interface() &&
         bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
#else
  return true;
#endif
}

[[noreturn]] void fail(const char* what, const QString& key, const QKeychain::Job& job) {
  const std::string text = QStringLiteral("secret store: cannot %1 %2: %3 (%4)")
                               .arg(QLatin1String(what), key, job.errorString())
                               .arg(int(job.error()))
                               .toStdString();
  if (job.error() == QKeychain::NoBackendAvailable ||
      (job.error() == QKeychain::OtherError && !secretServiceRunning()))
    throw SecretServiceUnavailable(text);
  throw SecretStoreError(text);
}

// Gives up on a job that did not answer in time. The backend may still call back into it, so it
// is not deleted now: it deletes itself once it ends.
template <class JobT>
[[noreturn]] void abandon(JobPtr<JobT> job, const char* what, const QString& key,
                          std::chrono::milliseconds answerTime) {
  job->setAutoDelete(true);
  job.release();
  throw SecretServiceUnavailable(
      QStringLiteral("secret store: cannot %1 %2: the secret service did not answer within %3 ms")
          .arg(QLatin1String(what), key)
          .arg(answerTime.count())
          .toStdString());
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service, std::chrono::milliseconds answerTime)
    : service_(std::move(service)), answerTime_(answerTime) {}

QString KeychainSecretStore::defaultService() {
  return QStringLiteral("Tarvolt WMS");
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key) {
  auto job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
  // What the message needs is taken before the wait: the store may be gone after it.
  const std::chrono::milliseconds answerTime = answerTime_;
  const bool answered = co_await run(job.get(), answerTime);
  if (!answered) abandon(std::move(job), "read", key, answerTime);
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError) fail("read", key, *job);
  co_return job->textData();
}

QCoro::Task<void> KeychainSecretStore::write(QString key, QString value) {
  auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
  job->setTextData(value);
  const std::chrono::milliseconds answerTime = answerTime_;
  const bool answered = co_await run(job.get(), answerTime);
  if (!answered) abandon(std::move(job), "write", key, answerTime);
  if (job->error() != QKeychain::NoError) fail("write", key, *job);
}

QCoro::Task<void> KeychainSecretStore::remove(QString key) {
  auto job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
  const std::chrono::milliseconds answerTime = answerTime_;
  const bool answered = co_await run(job.get(), answerTime);
  if (!answered) abandon(std::move(job), "delete", key, answerTime);
  if (job->error() == QKeychain::EntryNotFound) co_return;
  if (job->error() != QKeychain::NoError) fail("delete", key, *job);
}
