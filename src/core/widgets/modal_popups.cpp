#include "core/widgets/modal_popups.h"

#include <QQuickItem>
#include <algorithm>

namespace {

// Popup.CloseOnEscape of the controls' close policy.
constexpr int kCloseOnEscape = 0x010;

// The popup of an item of the overlay: a popup's item is the popup's QObject child.
QObject* popupOf(QQuickItem* item) {
  QObject* owner = item->parent();
  return owner && owner->inherits("QQuickPopup") ? owner : nullptr;
}

// The items of the modal popups shown in `overlay`, topmost last.
QList<QQuickItem*> shownModalItems(QQuickItem* overlay) {
  if (!overlay) return {};
  QList<QQuickItem*> items = overlay->childItems();
  std::stable_sort(items.begin(), items.end(),
                   [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
  QList<QQuickItem*> out;
  for (QQuickItem* item : items) {
    QObject* popup = popupOf(item);
    if (popup && item->isVisible() && popup->property("modal").toBool()) out << item;
  }
  return out;
}

QList<QObject*> shownModals(QQuickItem* overlay) {
  QList<QObject*> out;
  for (QQuickItem* item : shownModalItems(overlay)) out << popupOf(item);
  return out;
}

}  // namespace

bool ModalPopups::anyOpen(QQuickItem* overlay) {
  return !shownModals(overlay).isEmpty();
}

bool ModalPopups::behindModal(QQuickItem* overlay, QQuickItem* item) {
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
  if (!up) return false;
  QObject* popup = popupOf(const_cast<QQuickItem*>(up));
  return popup && popup->property("modal").toBool();
}

bool ModalPopups::closeTopmost(QQuickItem* overlay) {
  const QList<QObject*> modals = shownModals(overlay);
  if (modals.isEmpty()) return false;
  QObject* top = modals.last();
  if (top->property("closePolicy").toInt() & kCloseOnEscape)
    QMetaObject::invokeMethod(top, "close");
  return true;
}
