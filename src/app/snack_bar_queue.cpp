/*
 * Shows the head of the queue. A single-shot timer hides it after its duration, and then the next
 * message starts its own timer.
 */
#include "app/snack_bar_queue.h"

#include "core/async/clock.h"

SnackBarQueue::SnackBarQueue(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SnackBarQueue::hideCurrent);
}

void SnackBarQueue::show(Message message) {
  queue_.append(std::move(message));
  // Only a message arriving at an empty queue starts at once; the others wait behind the head.
  if (queue_.size() == 1) startCurrent();
}

void SnackBarQueue::showMessage(const QString& text, Kind kind) {
  show({text, kDefaultDuration, {}, kind});
}

void SnackBarQueue::hideCurrent() {
  if (queue_.isEmpty()) return;
  timer_.stop();
  queue_.removeFirst();
  startCurrent();
}

void SnackBarQueue::clear() {
  if (queue_.isEmpty()) return;
  timer_.stop();
  queue_.clear();
  Q_EMIT currentChanged();
}

void SnackBarQueue::startCurrent() {
  if (!queue_.isEmpty()) {
    timer_.setInterval(clampTimerInterval(queue_.first().duration.count()));
    timer_.start();
  }
  // Emitted even when the queue has just emptied, so QML sees `showing` turn false.
  Q_EMIT currentChanged();
}
