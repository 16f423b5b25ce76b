#include "core/widgets/snack_bar_queue.h"

SnackBarQueue::SnackBarQueue(QObject* parent) : SnackBarQueue(OneShotTimer::system(), parent) {}

SnackBarQueue::SnackBarQueue(std::unique_ptr<OneShotTimer> timer, QObject* parent)
    : QObject(parent), timer_(std::move(timer)) {
  connect(timer_.get(), &OneShotTimer::timeout, this, &SnackBarQueue::hideCurrent);
}

void SnackBarQueue::show(Message message) {
  queue_.append(std::move(message));
  if (queue_.size() == 1) startCurrent();
}

void SnackBarQueue::showMessage(const QString& text, Kind kind) {
  show({text, kDefaultDuration, {}, kind});
}

void SnackBarQueue::showToast(const QString& text, Kind kind) {
  show({text, kToastDuration, {}, kind, false, true});
}

void SnackBarQueue::showRaised(const QString& text, StateHolder::MessageKind kind, bool toast) {
  static_assert(int(StateHolder::MessageKind::Error) == int(Kind::Error));
  hideCurrent();
  if (text.isEmpty()) return;
  if (toast)
    showToast(text, Kind(int(kind)));
  else
    showMessage(text, Kind(int(kind)));
}

void SnackBarQueue::hideCurrent() {
  if (queue_.isEmpty()) return;
  timer_->stop();
  queue_.removeFirst();
  startCurrent();
}

void SnackBarQueue::clear() {
  if (queue_.isEmpty()) return;
  timer_->stop();
  queue_.clear();
  Q_EMIT currentChanged();
}

void SnackBarQueue::dropLive() {
  if (queue_.isEmpty()) return;
  const bool shownWasLive = queue_.first().live;
  queue_.removeIf([](const Message& m) { return m.live; });
  if (!shownWasLive) return;
  timer_->stop();
  startCurrent();
}

void SnackBarQueue::startCurrent() {
  if (!queue_.isEmpty()) timer_->start(queue_.first().duration);
  Q_EMIT currentChanged();
}

void SnackBarQueue::setBottomInset(qreal inset) {
  if (inset == bottomInset_) return;
  bottomInset_ = inset;
  Q_EMIT bottomInsetChanged();
}
