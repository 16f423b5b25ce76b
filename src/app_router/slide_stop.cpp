#include "app_router/slide_stop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QPointerEvent>
#include <QQuickWindow>
#include <QStyleHints>

void SlideStop::setView(QQuickItem* view) {
  if (view_ == view) return;
  QObject::disconnect(busyConnection_);
  QObject::disconnect(windowConnection_);
  view_ = view;
  setStopped(false);
  watchWindow(nullptr);
  if (view_) {
    const QMetaObject* meta = view_->metaObject();
    const int busy = meta->indexOfProperty("busy");
    if (busy >= 0 && meta->property(busy).hasNotifySignal())
      busyConnection_ =
          QObject::connect(view_, meta->property(busy).notifySignal(), this,
                           metaObject()->method(metaObject()->indexOfSlot("onBusyChanged()")));
    windowConnection_ = connect(view_, &QQuickItem::windowChanged, this, &SlideStop::watchWindow);
    watchWindow(view_->window());
  }
  Q_EMIT viewChanged();
}

void SlideStop::watchWindow(QQuickWindow* window) {
  if (window_ == window) return;
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) window_->installEventFilter(this);
}

void SlideStop::onBusyChanged() {
  if (!sliding()) setStopped(false);
}

bool SlideStop::sliding() const {
  return view_ && view_->property("busy").toBool();
}

void SlideStop::setStopped(bool stopped) {
  if (stopped_ == stopped) return;
  stopped_ = stopped;
  Q_EMIT stoppedChanged();
}

bool SlideStop::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || !view_) return false;
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::TouchBegin)
    return false;
  const auto* press = static_cast<const QPointerEvent*>(event);
  const quint64 sincePress = press->timestamp() - lastPress_;
  lastPress_ = press->timestamp();
  if (!view_->isVisible() || !sliding() || press->points().isEmpty()) return false;
  const QPointF at = view_->mapFromScene(press->points().first().scenePosition());
  if (!view_->contains(at)) return false;
  // The second press of a double click belongs to the click that set the slide off (a row
  // opened, Back pressed): the view holds it back, as it holds every press while it slides,
  // also when an earlier press ended a slide that a newer one followed at once.
  if (sincePress < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval())) {
    view_->setFiltersChildMouseEvents(true);
    return false;
  }
  // The pages jump to where the slide ends before the window finds the item under the press,
  // and the view no longer holds presses back for the rest of its slide.
  setStopped(true);
  view_->setFiltersChildMouseEvents(false);
  return false;
}
