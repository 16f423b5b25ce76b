#include "core/widgets/focus_reveal.h"

#include <QMetaEnum>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

// Room kept between the control and the edge of the view it is scrolled into.
constexpr qreal kRoom = 8;
// How often, and how long apart, a control in a row its list has not placed yet is looked at
// again: a list makes a row in the background over a few frames, longer on a busy machine.
constexpr int kPlaceTries = 150;
constexpr int kPlaceWaitMs = 20;

// Whether `item` lies in a row or card that the list or grid `view` has not placed yet. Such a
// view makes the rows beyond its fold in the background and puts each in its content (so in the
// Tab order) before its bindings are made and before it has its place: until then it lies where
// the view will not show it, and scrolling there would take the view away from the row, which
// the view then drops with the keys in it.
bool isPlaced(QQuickItem* view, QQuickItem* row) {
  QQuickItem* placed = nullptr;
  QMetaObject::invokeMethod(view, "itemAt", Q_RETURN_ARG(QQuickItem*, placed),
                            Q_ARG(qreal, row->x() + row->width() / 2),
                            Q_ARG(qreal, row->y() + row->height() / 2));
  return placed == row;
}

// The view keeps its current row made when it scrolls far from it, but not placed: such a row
// has the keys only when they were given to it, never by Tab (see ListTabOrder), and the view
// is taken to it, which places it.
void placeCurrent(QQuickItem* view, QQuickItem* row) {
  if (view->property("currentItem").value<QQuickItem*>() != row) return;
  const QMetaObject* meta = view->metaObject();
  const QMetaEnum modes = meta->enumerator(meta->indexOfEnumerator("PositionMode"));
  QMetaObject::invokeMethod(view, "positionViewAtIndex",
                            Q_ARG(int, view->property("currentIndex").toInt()),
                            Q_ARG(int, modes.keyToValue("Contain")));
}

bool unplacedIn(QQuickItem* view, QQuickItem* item) {
  if (!view->inherits("QQuickItemView")) return false;
  auto* content = view->property("contentItem").value<QQuickItem*>();
  QQuickItem* row = item;
  while (row && row->parentItem() != content) row = row->parentItem();
  if (!row || row == view->property("headerItem").value<QQuickItem*>() ||
      row == view->property("footerItem").value<QQuickItem*>())
    return false;
  if (isPlaced(view, row)) return false;
  placeCurrent(view, row);
  return !isPlaced(view, row);
}

// The position along one axis that shows the span [start, end) (in the view's own coordinates)
// inside a view of `size`, from the position `at`, kept within [least, most].
qreal scrolledTo(qreal at, qreal start, qreal end, qreal size, qreal least, qreal most) {
  qreal to = at;
  if (end - start > size || start < 0)
    to = at + start;
  else if (end > size)
    to = at + end - size;
  return std::clamp(to, least, std::max(least, most));
}

void scroll(QQuickItem* view, const QRectF& box) {
  const auto real = [view](const char* name) { return view->property(name).toReal(); };
  const qreal y = real("contentY");
  const qreal top = real("originY") - real("topMargin");
  const qreal bottom =
      real("originY") + real("contentHeight") + real("bottomMargin") - view->height();
  const qreal toY = scrolledTo(y, box.top(), box.bottom(), view->height(), top, bottom);
  if (!qFuzzyCompare(toY, y)) view->setProperty("contentY", toY);
  const qreal x = real("contentX");
  const qreal left = real("originX") - real("leftMargin");
  const qreal right = real("originX") + real("contentWidth") + real("rightMargin") - view->width();
  const qreal toX = scrolledTo(x, box.left(), box.right(), view->width(), left, right);
  if (!qFuzzyCompare(toX, x)) view->setProperty("contentX", toX);
}

// What follows the control that has the keys (see `follow`); gone with the control or the keys.
QPointer<QObject> following;

}  // namespace

void FocusReveal::reveal(QQuickItem* item) {
  follow(item);
  revealWhenPlaced(item, kPlaceTries);
}

void FocusReveal::follow(QQuickItem* item) {
  delete following;
  if (!item) return;
  // A row made a moment ago lays its text out after it was placed and scrolled to, so it grows
  // over the view's edge with the keys in it: while the control keeps the keys, a change of its
  // size or its row's (or of its place within the row) shows it again. A scroll moves only the
  // view's content, never the row, so the worker's own scrolling is left alone.
  auto* watcher = new QObject(item);
  following = watcher;
  // Once the turn's changes are through (one change often brings others), after the views
  // around it have placed their rows anew: a view's length is only known then, and it bounds
  // the scroll.
  auto pending = std::make_shared<bool>(false);
  const auto again = [item, watcher, pending] {
    if (*pending) return;
    *pending = true;
    QTimer::singleShot(0, watcher, [item, pending] {
      *pending = false;
      if (!item->hasActiveFocus()) return;
      for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (up->inherits("QQuickItemView")) QMetaObject::invokeMethod(up, "forceLayout");
      revealWhenPlaced(item, 0);
    });
  };
  QObject::connect(item, &QQuickItem::activeFocusChanged, watcher, [watcher](bool has) {
    if (!has) watcher->deleteLater();
  });
  for (QQuickItem* up = item; up; up = up->parentItem()) {
    QQuickItem* parent = up->parentItem();
    if (!parent || up->inherits("QQuickFlickable")) break;
    // The row is the child of a view's content: its place is the view's to change.
    const bool row = parent->parentItem() && parent->parentItem()->inherits("QQuickFlickable") &&
                     parent->parentItem()->property("contentItem").value<QQuickItem*>() == parent;
    QObject::connect(up, &QQuickItem::heightChanged, watcher, again);
    QObject::connect(up, &QQuickItem::widthChanged, watcher, again);
    if (row) break;
    QObject::connect(up, &QQuickItem::yChanged, watcher, again);
    QObject::connect(up, &QQuickItem::xChanged, watcher, again);
  }
}

void FocusReveal::revealWhenPlaced(QQuickItem* item, int tries) {
  if (!item) return;
  for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
    if (!unplacedIn(up, item)) continue;
    // Scrolled once the row has its place, if it still has the keys then.
    if (tries > 0)
      QTimer::singleShot(kPlaceWaitMs, item, [item, tries] {
        if (item->hasActiveFocus()) revealWhenPlaced(item, tries - 1);
      });
    return;
  }
  for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
    if (!up->inherits("QQuickFlickable")) continue;
    // Mapped anew for each view: an inner one that scrolled has moved the control in the outer.
    const QRectF box = item->mapRectToItem(up, QRectF(0, 0, item->width(), item->height()))
                           .adjusted(-kRoom, -kRoom, kRoom, kRoom);
    scroll(up, box);
  }
}
