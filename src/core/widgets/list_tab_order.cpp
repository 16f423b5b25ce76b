#include "core/widgets/list_tab_order.h"

#include <QKeyEvent>
#include <QMetaEnum>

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

}  // namespace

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
