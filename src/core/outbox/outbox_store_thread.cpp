#include "core/outbox/outbox_store_thread.h"

#include <QMetaObject>

OutboxStoreThread::OutboxStoreThread(QObject* parent) : QObject(parent) {
  thread_.setObjectName(QStringLiteral("outbox-store"));
  worker_ = new QObject;
  worker_->moveToThread(&thread_);
  connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
  thread_.start();
}

OutboxStoreThread::~OutboxStoreThread() {
  // Queued calls run in order: everything posted before this one runs first.
  QMetaObject::invokeMethod(
      worker_, [this] { thread_.quit(); }, Qt::QueuedConnection);
  thread_.wait();
}

void OutboxStoreThread::post(std::function<void()> job, std::function<void()> done) {
  // This object outlives every job (its destructor waits for them), and a queued call whose
  // context object was destroyed is dropped: a `done` left over is never run.
  QMetaObject::invokeMethod(
      worker_,
      [this, job = std::move(job), done = std::move(done)]() mutable {
        job();
        QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void OutboxStoreThread::runNow(const std::function<void()>& job) {
  QMetaObject::invokeMethod(worker_, job, Qt::BlockingQueuedConnection);
}
