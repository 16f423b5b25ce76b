#include "core/preference/keychain_secret_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>
#include <memory>

namespace {

struct DeleteLater {
  void operator()(QObject* o) const { o->deleteLater(); }
};

template <class JobT>
std::unique_ptr<JobT, DeleteLater> makeJob(const QString& service, const QString& key) {
  std::unique_ptr<JobT, DeleteLater> job(new JobT(service));
  // The job is ours to delete: its result is read after it reports finished.
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(key);
  return job;
}

// Starts the job and resumes when it has finished. A backend may finish inside start() already,
// so the flag is set up before starting.
QCoro::Task<void> run(QKeychain::Job* job) {
  auto done = std::make_shared<bool>(false);
  QObject::connect(job, &QKeychain::Job::finished, job, [done] { *done = true; });
  job->start();
  if (!*done) co_await qCoro(job, &QKeychain::Job::finished);
}

SecretStoreError failure(const char* what, const QString& key, const QKeychain::Job& job) {
  return SecretStoreError(QStringLiteral("secret store: cannot %1 %2: %3 (%4)")
                              .arg(QLatin1String(what), key, job.errorString())
                              .arg(int(job.error()))
                              .toStdString());
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : service_(std::move(service)) {}

QString KeychainSecretStore::defaultService() {
  return QStringLiteral("Tarvolt WMS");
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key) {
  auto job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
  co_await run(job.get());
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError) throw failure("read", key, *job);
  co_return job->textData();
}

QCoro::Task<void> KeychainSecretStore::write(QString key, QString value) {
  auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
  job->setTextData(value);
  co_await run(job.get());
  if (job->error() != QKeychain::NoError) throw failure("write", key, *job);
}

QCoro::Task<void> KeychainSecretStore::remove(QString key) {
  auto job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
  co_await run(job.get());
  if (job->error() == QKeychain::EntryNotFound) co_return;
  if (job->error() != QKeychain::NoError) throw failure("delete", key, *job);
}
