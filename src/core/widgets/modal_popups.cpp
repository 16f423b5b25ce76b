/*
 * Lists the visible popups of a window's overlay, ordered by z so that the last one is the
 * topmost, and picks out modal ones or lists. Each item counts as a popup only when its QObject
 * parent is a QQuickPopup. Modal popups are found by their `modal` property, and lists by their
 * close policy and `makingWay`.
 */
#include "core/widgets/modal_popups.h"

#include <QQuickItem>
#include <algorithm>
#include <functional>

namespace {

// Popup.CloseOnEscape of the controls' close policy.
constexpr int kCloseOnEscape = 0x010;

bool isModal(const QObject* popup) {
  return popup->property("modal").toBool();
}

// The items of the popups shown in `overlay` that `keep` accepts, topmost last.
QList<QQuickItem*> shownItems(QQuickItem* overlay, const std::function<bool(QObject*)>& keep) {
  if (!overlay) return {};
  QList<QQuickItem*> items = overlay->childItems();
  // The stable sort keeps the children's own order among popups of equal z.
  std::stable_sort(items.begin(), items.end(),
                   [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
  QList<QQuickItem*> out;
  for (QQuickItem* item : items) {
    QObject* popup = ModalPopups::popupOf(item);
    if (popup && item->isVisible() && keep(popup)) out << item;
  }
  return out;
}

QList<QQuickItem*> shownModalItems(QQuickItem* overlay) {
  return shownItems(overlay, isModal);
}

}  // namespace

QObject* ModalPopups::popupOf(const QQuickItem* item) {
  QObject* owner = item ? item->parent() : nullptr;
  return owner && owner->inherits("QQuickPopup") ? owner : nullptr;
}

bool ModalPopups::anyOpen(QQuickItem* overlay) {
  return !shownModalItems(overlay).isEmpty();
}

bool ModalPopups::behindModal(QQuickItem* overlay, QQuickItem* item) {
  // An item inside the overlay, such as a dialog's own content, is never behind the modal, and a
  // null item never is.
  return item && anyOpen(overlay) && !overlay->isAncestorOf(item);
}

QQuickItem* ModalPopups::topmostItem(QQuickItem* overlay) {
  const QList<QQuickItem*> items = shownModalItems(overlay);
  return items.isEmpty() ? nullptr : items.last();
}

bool ModalPopups::inModal(QQuickItem* overlay, const QQuickItem* item) {
  if (!overlay || !item) return false;
  const QQuickItem* up = item;
  while (up && up->parentItem() != overlay) up = up->parentItem();
  QObject* popup = popupOf(up);
  return popup && isModal(popup);
}

bool ModalPopups::isList(const QObject* popup) {
  return popup && !isModal(popup) && !popup->inherits("QQuickToolTip") &&
         !popup->property("makingWay").toBool() &&
         (popup->property("closePolicy").toInt() & kCloseOnEscape);
}

QQuickItem* ModalPopups::topmostList(QQuickItem* overlay) {
  const QList<QQuickItem*> items = shownItems(overlay, isList);
  return items.isEmpty() ? nullptr : items.last();
}

bool ModalPopups::closeTopmost(QQuickItem* overlay) {
  const QList<QQuickItem*> items =
      shownItems(overlay, [](QObject* popup) { return isModal(popup) || isList(popup); });
  if (items.isEmpty()) return false;
  QObject* top = popupOf(items.last());
  // A modal popup that ignores Esc still takes the key: true is returned without closing it.
  if (top->property("closePolicy").toInt() & kCloseOnEscape)
    QMetaObject::invokeMethod(top, "close");
  return true;
}
