#pragma once

#include <QObject>
#include <QThread>
#include <functional>

// The thread on which the offline queue's file is read and written: jobs run there one after
// the other, in the order they were posted, so that a slow sync of the disk never holds the
// window's thread. A job only touches what lives on that thread (the store and what goes with
// it); what it hands back is taken on the poster's thread by `done`.
class OutboxStoreThread : public QObject {
 public:
  explicit OutboxStoreThread(QObject* parent = nullptr);
  // Runs the jobs posted so far, then ends the thread. The `done` of a job that ended meanwhile
  // is not run.
  ~OutboxStoreThread() override;
  OutboxStoreThread(const OutboxStoreThread&) = delete;
  OutboxStoreThread& operator=(const OutboxStoreThread&) = delete;

  // Runs `job` on the store's thread after the jobs posted before it, then `done` on this
  // object's thread (at a later turn of its event loop) unless this object is gone by then.
  void post(std::function<void()> job, std::function<void()> done);
  // Runs `job` on the store's thread after the jobs posted before it, and waits for it.
  void runNow(const std::function<void()>& job);

 private:
  QThread thread_;
  // Lives on thread_: the jobs are its queued calls.
  QObject* worker_ = nullptr;
};
