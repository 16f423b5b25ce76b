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
  // An empty text only takes the message on screen away (a page about to cover it).
  if (text.isEmpty()) {
    hideCurrent();
    return;
  }
  Message message{text, toast ? kToastDuration : kDefaultDuration, {}, Kind(int(kind)), false,
                  toast};
  if (queue_.isEmpty()) {
    show(std::move(message));
    return;
  }
  // The new message takes the place of the one on screen in one step, so a repeat of the same
  // text is counted as such rather than shown as if nothing had happened.
  timer_->stop();
  const Message before = queue_.takeFirst();
  queue_.append(std::move(message));
  startCurrent(&before);
}

void SnackBarQueue::hideCurrent() {
  if (queue_.isEmpty()) return;
  timer_->stop();
  const Message before = queue_.takeFirst();
  startCurrent(&before);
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

void SnackBarQueue::startCurrent(const Message* before) {
  if (!queue_.isEmpty()) {
    const Message& now = queue_.first();
    const bool again =
        before && repeat_ > 0 && before->text == now.text && before->kind == now.kind;
    repeat_ = again ? repeat_ + 1 : 1;
    timer_->start(now.duration);
  } else {
    repeat_ = 0;
  }
  Q_EMIT currentChanged();
}

void SnackBarQueue::setBottomInset(qreal inset) {
  if (inset == bottomInset_) return;
  bottomInset_ = inset;
  Q_EMIT bottomInsetChanged();
}
