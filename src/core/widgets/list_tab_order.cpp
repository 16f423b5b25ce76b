#include "core/widgets/list_tab_order.h"

#include <QKeyEvent>
#include <QMetaEnum>
#include <algorithm>

namespace {

// A row of an item view: the view and the row's index in it.
struct Row {
  QQuickItem* view = nullptr;
  QQuickItem* item = nullptr;
  int index = -1;
};

int countOf(QQuickItem* view) {
  return view->property("count").toInt();
}

QQuickItem* madeRow(QQuickItem* view, int index) {
  QQuickItem* row = nullptr;
  QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
  return row;
}

// The index of `row` among the rows the view has placed, or of the row it keeps off its visible
// part (its current one); -1 for anything else in its content (an empty-list message).
int indexOf(QQuickItem* view, QQuickItem* row) {
  const int count = countOf(view);
  for (int i = 0; i < count; ++i)
    if (madeRow(view, i) == row) return i;
  if (view->property("currentItem").value<QQuickItem*>() == row)
    return view->property("currentIndex").toInt();
  return -1;
}

bool inPopup(QQuickItem* item) {
  for (QQuickItem* up = item; up; up = up->parentItem())
    if (up->inherits("QQuickPopupItem")) return true;
  return false;
}

// The innermost row of an item view outside popups that holds `item`.
Row rowOf(QQuickItem* item) {
  for (QQuickItem* up = item; up; up = up->parentItem()) {
    QQuickItem* content = up->parentItem();
    QQuickItem* view = content ? content->parentItem() : nullptr;
    if (!view || !view->inherits("QQuickItemView") ||
        view->property("contentItem").value<QQuickItem*>() != content)
      continue;
    if (inPopup(view)) return {};
    const int index = indexOf(view, up);
    if (index >= 0) return {view, up, index};
  }
  return {};
}

// Whether Tab may stop at `item`: as Qt decides, shown, on and taking the focus by Tab.
bool isStop(QQuickItem* item) {
  return item->activeFocusOnTab() && item->isVisible() && item->isEnabled();
}

// The first (or last) Tab stop of `item`'s tree, in Tab order, or null.
QQuickItem* edgeStop(QQuickItem* item, bool first) {
  if (!item->isVisible() || !item->isEnabled()) return nullptr;
  if (first && isStop(item)) return item;
  const QList<QQuickItem*> children = item->childItems();
  for (qsizetype i = 0; i < children.size(); ++i) {
    QQuickItem* child = children.at(first ? i : children.size() - 1 - i);
    if (QQuickItem* stop = edgeStop(child, first)) return stop;
  }
  return !first && isStop(item) ? item : nullptr;
}

// The row at `index`, scrolled whole into the view's visible part (which makes it when it was
// not made yet; a row already shown whole stays where it is).
QQuickItem* shownRow(QQuickItem* view, int index) {
  const QMetaObject* meta = view->metaObject();
  const QMetaEnum modes = meta->enumerator(meta->indexOfEnumerator("PositionMode"));
  QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, index),
                            Q_ARG(int, modes.keyToValue("Contain")));
  return madeRow(view, index);
}

// The first stop of the rows from `index` on in the view (backwards: the last stop of the rows
// from `index` back), or null past the list's end.
QQuickItem* stopFromRow(QQuickItem* view, int index, bool forward) {
  const int count = countOf(view);
  for (int i = index; i >= 0 && i < count; i += forward ? 1 : -1) {
    QQuickItem* row = shownRow(view, i);
    if (QQuickItem* stop = row ? edgeStop(row, forward) : nullptr) return stop;
  }
  return nullptr;
}

// The first stop in Qt's order after `from` that lies in none of the view's rows.
QQuickItem* stopPast(QQuickItem* from, QQuickItem* view, bool forward) {
  QQuickItem* next = from;
  for (int i = 0; i < 10000; ++i) {
    next = next->nextItemInFocusChain(forward);
    if (!next || next == from) return next;
    if (rowOf(next).view != view) return next;
  }
  return nullptr;
}

bool isRepeater(QQuickItem* item) {
  return item->inherits("QQuickRepeater");
}

// The row at `index` of a repeater or an item view; a view's row is scrolled into sight first
// when `make`, which makes it.
QQuickItem* rowAt(QQuickItem* rows, int index, bool make) {
  if (isRepeater(rows)) {
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(rows, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
    return row;
  }
  return make ? shownRow(rows, index) : madeRow(rows, index);
}

// The item that a repeater's or a view's rows are children of.
QQuickItem* rowParentOf(QQuickItem* rows) {
  return isRepeater(rows) ? rows->parentItem() : rows->property("contentItem").value<QQuickItem*>();
}

// The control named `name` in `item`'s tree that shows and that Tab stops at, on or off.
QQuickItem* namedControl(QQuickItem* item, const QString& name, const QQuickItem* except) {
  if (!item->isVisible()) return nullptr;
  if (item != except && item->objectName() == name && item->activeFocusOnTab()) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = namedControl(child, name, except)) return found;
  return nullptr;
}

}  // namespace

QQuickItem* ListTabOrder::sameControlNear(QQuickItem* rows, int index, const QString& name,
                                          const QQuickItem* except) {
  if (!rows || name.isEmpty()) return nullptr;
  const int count = countOf(rows);
  auto search = [&](int i) {
    QQuickItem* row = rowAt(rows, i, true);
    return row ? namedControl(row, name, except) : nullptr;
  };
  for (int i = std::max(0, std::min(index, count - 1)); i < count; ++i)
    if (QQuickItem* found = search(i)) return found;
  for (int i = std::min(index, count) - 1; i >= 0; --i)
    if (QQuickItem* found = search(i)) return found;
  return nullptr;
}

int ListTabOrder::rowIndexIn(QQuickItem* rows, QQuickItem* item) {
  if (!rows || !item) return -1;
  QQuickItem* rowParent = rowParentOf(rows);
  for (QQuickItem* up = item; up && rowParent; up = up->parentItem()) {
    if (up->parentItem() != rowParent) continue;
    if (!isRepeater(rows)) return indexOf(rows, up);
    for (int i = 0; i < countOf(rows); ++i)
      if (rowAt(rows, i, false) == up) return i;
    return -1;
  }
  return -1;
}

QQuickItem* ListTabOrder::sameControlAfter(QQuickItem* gone) {
  if (!gone || gone->objectName().isEmpty()) return nullptr;
  for (QQuickItem* up = gone; up; up = up->parentItem()) {
    QQuickItem* parent = up->parentItem();
    if (!parent) break;
    QList<QQuickItem*> makers;
    if (QQuickItem* view = parent->parentItem();
        view && view->inherits("QQuickItemView") && rowParentOf(view) == parent) {
      if (inPopup(view)) return nullptr;
      makers.append(view);
    }
    for (QQuickItem* sibling : parent->childItems())
      if (isRepeater(sibling)) makers.append(sibling);
    for (QQuickItem* rows : makers) {
      const int index = rowIndexIn(rows, up);
      if (index < 0 || rowAt(rows, index, false) != up) continue;
      if (QQuickItem* found = sameControlNear(rows, index, gone->objectName(), gone)) return found;
    }
  }
  return nullptr;
}

void ListTabOrder::setWindow(QQuickWindow* window) {
  if (window == window_) return;
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  if (window_) window_->installEventFilter(this);
  Q_EMIT windowChanged();
}

QQuickItem* ListTabOrder::nextStop(QQuickItem* from, bool forward) {
  if (!from) return nullptr;
  QQuickItem* const ownNext = from->nextItemInFocusChain(forward);
  QQuickItem* next = ownNext;
  const Row here = rowOf(from);
  if (here.view) {
    // Within its row Qt's order holds.
    if (next && (next == here.item || here.item->isAncestorOf(next))) return nullptr;
    next = stopFromRow(here.view, here.index + (forward ? 1 : -1), forward);
    if (!next) next = stopPast(from, here.view, forward);
  }
  // Entering a list: at its first row, or by Shift+Tab at its last.
  if (const Row there = next ? rowOf(next) : Row{}; there.view && there.view != here.view) {
    if (QQuickItem* stop = stopFromRow(there.view, forward ? 0 : countOf(there.view) - 1, forward))
      next = stop;
  }
  return next == ownNext ? nullptr : next;
}

bool ListTabOrder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || watched != window_) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  bool forward = true;
  if (key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
    forward = true;
  else if (key->key() == Qt::Key_Backtab ||
           (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
    forward = false;
  else
    return false;
  QQuickItem* next = nextStop(window_->activeFocusItem(), forward);
  if (!next) return false;
  next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}
