#include "core/widgets/focus_reveal.h"

#include <algorithm>

namespace {

// Room kept between the control and the edge of the view it is scrolled into.
constexpr qreal kRoom = 8;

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

}  // namespace

void FocusReveal::reveal(QQuickItem* item) {
  if (!item) return;
  for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
    if (!up->inherits("QQuickFlickable")) continue;
    // Mapped anew for each view: an inner one that scrolled has moved the control in the outer.
    const QRectF box = item->mapRectToItem(up, QRectF(0, 0, item->width(), item->height()))
                           .adjusted(-kRoom, -kRoom, kRoom, kRoom);
    scroll(up, box);
  }
}
