/*
 * Watches the window of a stack view and decides, press by press, whether a press reaches the
 * view's pages while they slide. setView connects to the view's busy and currentItem notify
 * signals, found by name, and follows the view's window so it can filter that window's events.
 * eventFilter turns each mouse press or touch begin into a Press for onPress, which checks for a
 * double click first, then popups, then the slide, and either passes the press on, holds the
 * pages, stops the slide or swallows it. swallowing_ carries a swallowed press through its moves
 * and releases until the last button goes up.
 */
#include "app_router/slide_stop.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QPointerEvent>
#include <QQuickWindow>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

// Every piece of state is reset, and the old window loses the filter, so a held or stopped state
// of the old view never carries over to the new one.
void SlideStop::setView(QQuickItem* view) {
  if (view_ == view) return;
  QObject::disconnect(busyConnection_);
  QObject::disconnect(currentConnection_);
  QObject::disconnect(windowConnection_);
  view_ = view;
  setHeld(false);
  setStopped(false);
  swallowing_ = false;
  pagesChanged_ = false;
  watchWindow(nullptr);
  if (view_) {
    connectNotify("busy", "onBusyChanged()", busyConnection_);
    connectNotify("currentItem", "onCurrentItemChanged()", currentConnection_);
    windowConnection_ = connect(view_, &QQuickItem::windowChanged, this, &SlideStop::watchWindow);
    watchWindow(view_->window());
  }
  Q_EMIT viewChanged();
}

// A view without the property, or with one that has no notify signal, gets no connection and the
// connection stays empty; the slot is looked up by its normalised signature.
void SlideStop::connectNotify(const char* property, const char* slot,
                              QMetaObject::Connection& connection) {
  const QMetaObject* meta = view_->metaObject();
  const int index = meta->indexOfProperty(property);
  if (index < 0 || !meta->property(index).hasNotifySignal()) return;
  connection = QObject::connect(view_, meta->property(index).notifySignal(), this,
                                metaObject()->method(metaObject()->indexOfSlot(slot)));
}

void SlideStop::watchWindow(QQuickWindow* window) {
  if (window_ == window) return;
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) window_->installEventFilter(this);
}

// busy changes both when a slide starts and when it ends; only the end clears stopped, so the next
// slide starts unstopped.
void SlideStop::onBusyChanged() {
  if (!sliding()) setStopped(false);
}

void SlideStop::onCurrentItemChanged() {
  pagesChanged_ = true;
  // A new change of pages slides anew (a held click that opened a page, Back during a slide).
  ++changes_;
  setStopped(false);
}

bool SlideStop::sliding() const {
  return view_ && view_->property("busy").toBool();
}

// The scene point is mapped into the view's own coordinates; an invisible view never counts as
// pressed.
bool SlideStop::onView(const QPointF& scenePos) const {
  return view_->isVisible() && view_->contains(view_->mapFromScene(scenePos));
}

bool SlideStop::onPopup(const QPointF& scenePos) const {
  if (!window_) return false;
  for (QQuickItem* layer : window_->contentItem()->childItems()) {
    // Overlay layers are found among the window content item's children by class name.
    if (!layer->inherits("QQuickOverlay") || !layer->isVisible()) continue;
    // A popup's item (and a modal one's dimmer) belongs to the popup; other items lie in the
    // overlay too (the snack bars), which take no presses.
    for (QQuickItem* popup : layer->childItems())
      if (popup->parent() && popup->parent()->inherits("QQuickPopup") && popup->isVisible() &&
          popup->contains(popup->mapFromScene(scenePos)))
        return true;
  }
  return false;
}

QQuickItem* SlideStop::pageAt(const QPointF& scenePos) const {
  QList<QQuickItem*> pages = view_->childItems();
  // Drawn in this order: by z, then in the order of the children.
  std::stable_sort(pages.begin(), pages.end(),
                   [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
  // The list is walked from the end, so the page drawn last (on top) is tried first. With pages at
  // z 0 and z 1 under the point, the z 1 one wins, and a fully transparent or hidden page is
  // skipped.
  for (auto it = pages.crbegin(); it != pages.crend(); ++it) {
    QQuickItem* page = *it;
    if (page->isVisible() && page->opacity() > 0 && page->contains(page->mapFromScene(scenePos)))
      return page;
  }
  return nullptr;
}

bool SlideStop::secondOfDoubleClick(const Press& press) {
  const QStyleHints* hints = QGuiApplication::styleHints();
  const QPointF moved = press.scenePos - firstPress_.scenePos;
  // Example with a 400 ms interval: a first press at 1000 and a second at 1300 with the same
  // button and within the distance make a double click, but one at 1400 does not, since the test
  // is strict. The at >= check keeps the unsigned subtraction from wrapping.
  const bool second = firstPress_.valid && press.button == firstPress_.button &&
                      press.at >= firstPress_.at &&
                      press.at - firstPress_.at < quint64(hints->mouseDoubleClickInterval()) &&
                      std::abs(moved.x()) <= hints->mouseDoubleClickDistance() &&
                      std::abs(moved.y()) <= hints->mouseDoubleClickDistance();
  if (second) {
    // As the platform does: a third press starts a click of its own.
    firstPress_.valid = false;
  } else {
    // Only changes of pages after this press count toward its double click.
    firstPress_ = press;
    pagesChanged_ = false;
  }
  return second;
}

bool SlideStop::onPress(const Press& press) {
  // A new press while an earlier one is still held ends that hold first.
  if (held_) release();
  // Read before secondOfDoubleClick, which resets it when this press becomes a new first press.
  const bool pagesChanged = pagesChanged_;
  const bool second = secondOfDoubleClick(press);
  // The double-click record is updated even for presses off the view or on a popup.
  if (!view_ || !onView(press.scenePos) || onPopup(press.scenePos)) return false;
  if (second && pagesChanged) {
    swallowing_ = true;
    return true;
  }
  if (!sliding()) return false;
  if (stopped_) {
    // The pages stand where the slide takes them: the press goes to them there.
    view_->setFiltersChildMouseEvents(false);
    return false;
  }
  QQuickItem* page = pageAt(press.scenePos);
  if (page && page->property("leaving").toBool()) {
    setStopped(true);
    view_->setFiltersChildMouseEvents(false);
    swallowing_ = true;
    return true;
  }
  // A press on the incoming page, or where no page is drawn, holds the pages and still reaches its
  // target.
  hold();
  return false;
}

void SlideStop::hold() {
  // Only pages that declare a heldX property are told their x.
  for (QQuickItem* page : view_->childItems())
    if (page->property("heldX").isValid()) page->setProperty("heldX", page->x());
  heldChange_ = changes_;
  setHeld(true);
  // The view holds presses back from its pages while it slides: this one goes to its page.
  view_->setFiltersChildMouseEvents(false);
}

void SlideStop::release() {
  if (!held_) return;
  // heldChange_ differs from changes_ when the held click itself changed pages, so the new slide
  // it started keeps running.
  if (sliding() && heldChange_ == changes_) setStopped(true);
  setHeld(false);
}

void SlideStop::setHeld(bool held) {
  if (held_ == held) return;
  held_ = held;
  Q_EMIT heldChanged();
}

void SlideStop::setStopped(bool stopped) {
  if (stopped_ == stopped) return;
  stopped_ = stopped;
  Q_EMIT stoppedChanged();
}

bool SlideStop::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin: {
      const auto* press = static_cast<const QPointerEvent*>(event);
      if (press->points().isEmpty()) return false;
      Press p;
      p.valid = true;
      p.at = press->timestamp();
      p.scenePos = press->points().first().scenePosition();
      p.button = event->type() == QEvent::MouseButtonPress
                     ? int(static_cast<const QSinglePointEvent*>(event)->button())
                     : int(Qt::LeftButton);
      return onPress(p);
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
      return swallowing_;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      // A mouse release with another button still down is not the end of the gesture, and
      // swallowing goes on.
      const bool allUp = event->type() != QEvent::MouseButtonRelease ||
                         static_cast<const QSinglePointEvent*>(event)->buttons() == Qt::NoButton;
      if (!allUp) return swallowing_;
      // The held pages stay where they are until the release has reached the control pressed.
      if (held_) QMetaObject::invokeMethod(this, &SlideStop::release, Qt::QueuedConnection);
      // Swallowing ends with the last release, after which the release itself is still eaten once.
      const bool swallowed = swallowing_;
      swallowing_ = false;
      return swallowed;
    }
    default:
      return false;
  }
}
