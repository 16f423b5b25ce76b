#include "core/widgets/popup_keys.h"

#include <QKeyEvent>
#include <algorithm>

#include "core/widgets/key_kinds.h"
#include "core/widgets/modal_popups.h"
#include "core/widgets/page_keys.h"

using KeyKinds::isEnter;
using KeyKinds::takesText;
using KeyKinds::typesText;

namespace {

bool shows(const QObject* popup) {
  return popup && popup->property("visible").toBool();
}

bool steps(const QObject* popup) {
  return popup->metaObject()->indexOfProperty("makingWay") >= 0;
}

// The page whose dialog or sheet `popup` is: the page that declares it, or for one that no page
// declares (the window's own requests) the page on top when it opened.
QQuickItem* pageOf(const QObject* popup, QQuickWindow* window) {
  for (QObject* up = popup->parent(); up; up = up->parent()) {
    auto* item = qobject_cast<QQuickItem*>(up);
    if (!item) continue;
    if (PageKeysAttached* page = PageKeys::pageOf(item)) return page->item();
    break;
  }
  return PageKeys::topPage(window);
}

}  // namespace

PopupKeys::PopupKeys(QObject* parent) : QObject(parent) {}

PopupKeys::~PopupKeys() {
  if (window_) window_->removeEventFilter(this);
}

void PopupKeys::setWindow(QQuickWindow* window) {
  if (window == window_) return;
  if (window_) {
    window_->removeEventFilter(this);
    disconnect(window_, nullptr, this, nullptr);
    if (window_->contentItem()) disconnect(window_->contentItem(), nullptr, this, nullptr);
  }
  if (overlay_) disconnect(overlay_, nullptr, this, nullptr);
  overlay_ = nullptr;
  shown_.clear();
  list_ = nullptr;
  listKeys_ = keysBefore_ = nullptr;
  window_ = window;
  if (!window_) return;
  window_->installEventFilter(this);
  // The overlay is made when something first asks for it.
  if (window_->contentItem())
    connect(window_->contentItem(), &QQuickItem::childrenChanged, this, &PopupKeys::findOverlay);
  connect(window_, &QQuickWindow::activeFocusItemChanged, this, [this] { typed_.clear(); });
  findOverlay();
}

void PopupKeys::findOverlay() {
  QQuickItem* overlay = PageKeys::overlayOf(window_);
  if (!overlay || overlay == overlay_) return;
  overlay_ = overlay;
  connect(overlay_, &QQuickItem::childrenChanged, this, &PopupKeys::popupsChanged);
  popupsChanged();
}

void PopupKeys::popupsChanged() {
  if (!overlay_ || !window_) return;
  // A popup's item joins the overlay when it first opens and shows and hides with it after.
  for (QQuickItem* item : overlay_->childItems())
    if (ModalPopups::popupOf(item))
      connect(item, &QQuickItem::visibleChanged, this, &PopupKeys::popupsChanged,
              Qt::UniqueConnection);

  shown_.removeIf([](const Shown& s) { return !shows(s.popup); });
  for (QQuickItem* item : overlay_->childItems()) {
    QObject* popup = ModalPopups::popupOf(item);
    if (!popup || !item->isVisible()) continue;
    if (!popup->property("modal").toBool() && !popup->property("makingWay").toBool()) continue;
    const bool known = std::any_of(shown_.cbegin(), shown_.cend(),
                                   [&](const Shown& s) { return s.popup == popup; });
    if (!known) shown_.append({popup, pageOf(popup, window_)});
  }

  if (list_ && !shows(list_)) giveListKeysBack();
  if (QQuickItem* item = ModalPopups::topmostList(overlay_)) {
    QObject* list = ModalPopups::popupOf(item);
    if (list != list_) takeListKeys(list, item);
  }
}

void PopupKeys::followPages() {
  if (!window_) return;
  QQuickItem* top = PageKeys::topPage(window_);
  for (const Shown& s : std::as_const(shown_)) {
    if (!s.popup || !steps(s.popup)) continue;
    const bool away = s.page && top && s.page != top && !s.page->isAncestorOf(top);
    if (s.popup->property("makingWay").toBool() != away) s.popup->setProperty("makingWay", away);
  }
}

void PopupKeys::takeListKeys(QObject* list, QQuickItem* item) {
  list_ = list;
  listKeys_ = keysBefore_ = nullptr;
  // A drop-down's list is worked through its box, which takes the keys while it is open.
  auto* owner = list->property("parent").value<QQuickItem*>();
  QQuickItem* keys = owner && owner->inherits("QQuickComboBox") ? owner : item;
  QQuickItem* focus = window_->activeFocusItem();
  if (focus && (focus == keys || item->isAncestorOf(focus))) return;
  keysBefore_ = focus;
  listKeys_ = keys;
  keys->forceActiveFocus(Qt::PopupFocusReason);
}

void PopupKeys::giveListKeysBack() {
  const QPointer<QQuickItem> keys = listKeys_;
  const QPointer<QQuickItem> before = keysBefore_;
  list_ = nullptr;
  listKeys_ = keysBefore_ = nullptr;
  // Only when the list still holds them: a choice that moved them on (a field revealed, a
  // dialog opened) keeps that.
  if (!window_ || !keys || window_->activeFocusItem() != keys) return;
  if (!before || !before->isVisible() || !before->isEnabled()) return;
  before->forceActiveFocus(Qt::PopupFocusReason);
  // A scan field takes them back with its code selected, so that the next scan replaces it.
  if (before->property("submittedCode").isValid() &&
      before->metaObject()->indexOfMethod("selectAll()") >= 0)
    QMetaObject::invokeMethod(before, "selectAll");
}

bool PopupKeys::heldOverPage() const {
  if (!window_) return false;
  QQuickItem* focus = window_->activeFocusItem();
  return (focus && overlay_ && overlay_->isAncestorOf(focus)) || ModalPopups::anyOpen(overlay_) ||
         ModalPopups::topmostList(overlay_);
}

bool PopupKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  if (event->type() == QEvent::KeyPress) return filterKey(static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!keptPresses_.contains(key->key())) return false;
    if (!key->isAutoRepeat()) keptPresses_.remove(key->key());
    return true;
  }
  return false;
}

bool PopupKeys::filterKey(QKeyEvent* key) {
  if (!overlay_ || takesText(window_->activeFocusItem()) || !heldOverPage()) {
    typed_.clear();
    return false;
  }
  if (isEnter(key->key())) {
    if (typed_.isEmpty()) return false;
    typed_.clear();
    keptPresses_.insert(key->key());
    Q_EMIT scanNotUsed();
    return true;
  }
  if (!typesText(key)) {
    typed_.clear();
    return false;
  }
  // Space on its own presses the focused button; within typed text it is part of a code.
  if (key->key() == Qt::Key_Space && typed_.isEmpty()) return false;
  typed_ += key->text();
  // The characters go on to the control, which chooses nothing by them (a segmented choice says
  // what was typed at it, an open list only moves its highlight); a Space within a code would
  // press it.
  if (key->key() != Qt::Key_Space) return false;
  keptPresses_.insert(key->key());
  return true;
}
