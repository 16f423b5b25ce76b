#include "core/widgets/page_keys.h"

#include <QtQml/qqml.h>
#include <QGuiApplication>
#include <QList>
#include <algorithm>
#include <utility>

#include "core/widgets/key_kinds.h"
#include "core/widgets/list_tab_order.h"
#include "core/widgets/modal_popups.h"
#include "l10n/s.h"

namespace {

QList<PageKeysAttached*>& homes() {
  static QList<PageKeysAttached*> list;
  return list;
}

QList<PageKeysAttached*>& codeFields() {
  static QList<PageKeysAttached*> list;
  return list;
}

QList<PageKeysAttached*>& pages() {
  static QList<PageKeysAttached*> list;
  return list;
}

QList<PageKeys*>& windows() {
  static QList<PageKeys*> list;
  return list;
}

// Keeps `attached` in `list` exactly while `in` holds.
void keepIn(QList<PageKeysAttached*>& list, PageKeysAttached* attached, bool in) {
  if (!in)
    list.removeAll(attached);
  else if (!list.contains(attached))
    list.append(attached);
}

PageKeysAttached* attachedTo(const QQuickItem* item) {
  return qobject_cast<PageKeysAttached*>(
      qmlAttachedPropertiesObject<PageKeys>(const_cast<QQuickItem*>(item), false));
}

// Whether `item` carries the attached mark that `mark` reads.
bool marked(const QQuickItem* item, bool (PageKeysAttached::*mark)() const) {
  const PageKeysAttached* attached = item ? attachedTo(item) : nullptr;
  return attached && (attached->*mark)();
}

using KeyKinds::editsText;

// Whether every page that holds `item` is on top.
bool onTopPages(const QQuickItem* item) {
  for (const QQuickItem* up = item; up; up = up->parentItem()) {
    const PageKeysAttached* page = attachedTo(up);
    if (page && page->isPage() && !page->onTop()) return false;
  }
  return true;
}

bool inOverlay(QQuickItem* overlay, const QQuickItem* item) {
  return overlay && item && overlay->isAncestorOf(item);
}

// Whether `item` is a control that works the keys where the user sees it: an input, or a control
// that Tab reaches, shown and on the page on top (or in a dialog or sheet).
bool heldByControl(QQuickItem* overlay, QQuickItem* item) {
  if (!item || !item->isVisible() || !item->isEnabled()) return false;
  if (!editsText(item) && !item->activeFocusOnTab()) return false;
  return inOverlay(overlay, item) || onTopPages(item);
}

// The first item of `item`'s tree, in the order Tab goes (the order of the children), that
// `fits`; the trees of items that are hidden or off are passed over. Null when there is none.
// Every search for where the keys start in something that opens goes through it.
template <class Fits>
QQuickItem* firstThat(QQuickItem* item, const Fits& fits) {
  for (QQuickItem* child : item->childItems()) {
    if (!child->isVisible() || !child->isEnabled()) continue;
    if (fits(child)) return child;
    if (QQuickItem* inner = firstThat(child, fits)) return inner;
  }
  return nullptr;
}

// The first input of `item`'s tree that Tab reaches.
QQuickItem* firstInput(QQuickItem* item) {
  return firstThat(item, [](QQuickItem* i) { return editsText(i) && i->activeFocusOnTab(); });
}

// The role a button holds in its dialog's button box, or -1 when it lies in none. The box
// attaches it to the button (the attached object is a child of the button).
int buttonRole(const QQuickItem* button) {
  for (const QObject* child : button->children())
    if (child->inherits("QQuickDialogButtonBoxAttached"))
      return child->property("buttonRole").toInt();
  return -1;
}

// The first button of `item`'s tree that Tab reaches and whose role in its button box changes
// nothing (reject or no): in a question, the safe choice. Found by its role, never by how it is
// drawn.
QQuickItem* firstSafeChoice(QQuickItem* item) {
  // The button box's roles that leave things as they were.
  constexpr int kRejectRole = 1;
  constexpr int kNoRole = 6;
  return firstThat(item, [](QQuickItem* i) {
    if (!i->inherits("QQuickAbstractButton") || !i->activeFocusOnTab()) return false;
    const int role = buttonRole(i);
    return role == kRejectRole || role == kNoRole;
  });
}

// Whether the field still shows the code submitted last (so nothing new is being typed into it);
// a field that does not tell its last code counts as showing it.
bool showsLastCode(const QQuickItem* field) {
  const QVariant last = field->property("submittedCode");
  return !last.isValid() || field->property("text") == last;
}

void giveKeys(QQuickItem* item, bool selectText) {
  item->forceActiveFocus(Qt::OtherFocusReason);
  if (selectText && item->metaObject()->indexOfMethod("selectAll()") >= 0)
    QMetaObject::invokeMethod(item, "selectAll");
}

}  // namespace

PageKeysAttached::PageKeysAttached(QObject* parent) : QObject(parent) {}

PageKeysAttached::~PageKeysAttached() {
  homes().removeAll(this);
  codeFields().removeAll(this);
  pages().removeAll(this);
}

void PageKeysAttached::setOnTop(bool onTop) {
  if (!page_) {
    page_ = true;
    pages().append(this);
  }
  if (onTop == onTop_) return;
  onTop_ = onTop;
  Q_EMIT topChanged();
  if (onTop_) PageKeys::settleWindowOf(item(), PageKeys::Settle::Home);
}

void PageKeysAttached::setHome(bool home) {
  if (home == home_) return;
  home_ = home;
  keepIn(homes(), this, home_);
  Q_EMIT homeChanged();
}

void PageKeysAttached::setCodes(bool codes) {
  if (codes == codes_) return;
  codes_ = codes;
  keepIn(codeFields(), this, this->codes());
  Q_EMIT codesChanged();
}

void PageKeysAttached::setCodeList(bool codeList) {
  if (codeList == codeList_) return;
  codeList_ = codeList;
  keepIn(codeFields(), this, codes());
  Q_EMIT codeListChanged();
}

void PageKeysAttached::setCredential(bool credential) {
  if (credential == credential_) return;
  credential_ = credential;
  Q_EMIT credentialChanged();
}

void PageKeysAttached::setPosting(bool posting) {
  if (posting == posting_) return;
  posting_ = posting;
  Q_EMIT postingChanged();
  // The page's work ended once its last posting is through (the reading after it too).
  if (!posting_) workEnded();
}

bool PageKeysAttached::mayTakeKeys() const {
  QQuickItem* it = item();
  if (!it || !it->window() || !it->isVisible() || !it->isEnabled()) return false;
  QQuickItem* overlay = PageKeys::overlayOf(it->window());
  if (ModalPopups::behindModal(overlay, it)) return false;
  return inOverlay(overlay, it) || onTopPages(it);
}

void PageKeysAttached::offerKeys() const {
  if (!mayTakeKeys()) return;
  QQuickItem* it = item();
  QQuickWindow* window = it->window();
  if (heldByControl(PageKeys::overlayOf(window), window->activeFocusItem())) return;
  it->forceActiveFocus(Qt::OtherFocusReason);
}

void PageKeysAttached::workEnded() const {
  if (page_ && onTop_) PageKeys::settleWindowOf(item(), PageKeys::Settle::WorkEnded);
}

QQuickItem* PageKeysAttached::firstControl(QQuickItem* within) const {
  return within ? firstThat(within, [](QQuickItem* i) { return i->activeFocusOnTab(); }) : nullptr;
}

QQuickItem* PageKeysAttached::sameControlNear(QQuickItem* rows, int index,
                                              const QString& name) const {
  return ListTabOrder::sameControlNear(rows, index, name);
}

int PageKeysAttached::rowIndexIn(QQuickItem* rows, QQuickItem* item) const {
  return ListTabOrder::rowIndexIn(rows, item);
}

void PageKeysAttached::workSent() const {
  if (page_ && onTop_) PageKeys::settleWindowOf(item(), PageKeys::Settle::Sent);
}

PageKeys::PageKeys(QObject* parent) : QObject(parent) {
  windows().append(this);
  // Once the changes of this turn (a page built, a layout swapped, a popup closed) are through.
  settleTimer_.setSingleShot(true);
  settleTimer_.setInterval(0);
  connect(&settleTimer_, &QTimer::timeout, this, &PageKeys::settle);
  firstInputTimer_.setSingleShot(true);
  firstInputTimer_.setInterval(0);
  connect(&firstInputTimer_, &QTimer::timeout, this, &PageKeys::focusFirstInput);
  connect(&popups_, &PopupKeys::scanNotUsed, this,
          [this] { Q_EMIT scanNotUsed(S::of().scanNotUsed()); });
  connect(&scans_, &ScanKeys::scanNotUsed, this, [this](bool overPage) {
    Q_EMIT scanNotUsed(overPage ? S::of().scanNotUsed() : S::of().scanNotUsedNoField());
  });
}

PageKeys::~PageKeys() {
  windows().removeAll(this);
  if (window_) window_->removeEventFilter(this);
}

bool PageKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || !waitsForRelease_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      // After the control has taken the release (and acted on its click).
      settleTimer_.start();
      break;
    default:
      break;
  }
  return false;
}

PageKeysAttached* PageKeys::qmlAttachedProperties(QObject* object) {
  return new PageKeysAttached(object);
}

void PageKeys::setWindow(QQuickWindow* window) {
  if (window == window_) return;
  if (window_) {
    window_->removeEventFilter(this);
    disconnect(window_, nullptr, this, nullptr);
  }
  window_ = window;
  popups_.setWindow(window);
  scans_.setWindow(window);
  if (window_) {
    connect(window_, &QQuickWindow::activeFocusItemChanged, this, &PageKeys::focusMoved);
    window_->installEventFilter(this);
  }
  Q_EMIT windowChanged();
}

QQuickItem* PageKeys::overlayOf(QQuickWindow* window) {
  if (!window || !window->contentItem()) return nullptr;
  for (QQuickItem* child : window->contentItem()->childItems())
    if (child->inherits("QQuickOverlay")) return child;
  return nullptr;
}

PageKeysAttached* PageKeys::pageOf(const QQuickItem* item) {
  for (const QQuickItem* up = item; up; up = up->parentItem()) {
    PageKeysAttached* page = attachedTo(up);
    if (page && page->isPage()) return page;
  }
  return nullptr;
}

QQuickItem* PageKeys::topPage(QQuickWindow* window) {
  QList<QQuickItem*> onTop;
  for (PageKeysAttached* page : pages()) {
    QQuickItem* item = page->item();
    if (page->onTop() && item && item->window() == window) onTop << item;
  }
  // The innermost: the shell around a branch's page is on top too.
  for (QQuickItem* candidate : onTop) {
    const bool holdsAnother = std::any_of(onTop.cbegin(), onTop.cend(), [&](QQuickItem* other) {
      return other != candidate && candidate->isAncestorOf(other);
    });
    if (!holdsAnother) return candidate;
  }
  return nullptr;
}

QQuickItem* PageKeys::homeOf(QQuickItem* page) {
  for (PageKeysAttached* home : homes()) {
    QQuickItem* item = home->item();
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    const PageKeysAttached* own = pageOf(item);
    if (own && own->item() == page) return item;
  }
  return nullptr;
}

bool PageKeys::holdsKeys(QQuickWindow* window) {
  return std::any_of(windows().cbegin(), windows().cend(), [&](const PageKeys* k) {
    return k->window_ == window && k->scans_.holding();
  });
}

bool PageKeys::takesCodes(const QQuickItem* input) {
  return marked(input, &PageKeysAttached::codes);
}

bool PageKeys::takesCodeList(const QQuickItem* input) {
  return marked(input, &PageKeysAttached::codeList);
}

bool PageKeys::takesTyping(const QQuickItem* input) {
  return marked(input, &PageKeysAttached::credential);
}

bool PageKeys::heldOverPage(QQuickWindow* window) {
  return std::any_of(windows().cbegin(), windows().cend(), [&](const PageKeys* k) {
    return k->window_ == window && k->popups_.heldOverPage();
  });
}

QQuickItem* PageKeys::scanFieldOnTop(QQuickWindow* window) {
  const auto keys = std::find_if(windows().cbegin(), windows().cend(),
                                 [&](const PageKeys* k) { return k->window_ == window; });
  if (keys == windows().cend() || (*keys)->popups_.heldOverPage()) return nullptr;
  QQuickItem* top = topPage(window);
  if (!top) return nullptr;
  QQuickItem* home = homeOf(top);
  if (home && takesCodes(home)) return home;
  QQuickItem* only = nullptr;
  for (PageKeysAttached* field : codeFields()) {
    QQuickItem* item = field->item();
    if (!item || !field->mayTakeKeys()) continue;
    const PageKeysAttached* own = pageOf(item);
    if (!own || own->item() != top) continue;
    if (only) return nullptr;
    only = item;
  }
  return only;
}

void PageKeys::settleWindowOf(QQuickItem* item, Settle why) {
  for (PageKeys* keys : windows())
    if (!item || !item->window() || item->window() == keys->window_) keys->settleSoon(why);
}

void PageKeys::track(QQuickItem* now) {
  if (last_) disconnect(last_, nullptr, this, nullptr);
  last_ = now;
  QQuickItem* overlay = overlayOf(window_);
  lastInModal_ = ModalPopups::inModal(overlay, now);
  if (heldByControl(overlay, now) && !inOverlay(overlay, now)) lastControl_ = now;
  // The control that holds the keys goes away or is switched off: the page takes them back.
  if (now) {
    connect(now, &QQuickItem::visibleChanged, this, [this] { settleSoon(Settle::Fallen); });
    connect(now, &QQuickItem::enabledChanged, this, [this] { settleSoon(Settle::Fallen); });
  }
}

void PageKeys::focusMoved() {
  if (moving_ || !window_) return;
  QQuickItem* now = window_->activeFocusItem();
  QQuickItem* overlay = overlayOf(window_);
  // A dialog or sheet that closes may hand the focus on through the window's root before it
  // lands on the page: the page still takes it as coming back from the dialog.
  leftModal_ = leftModal_ || lastInModal_;
  // Qt hands the keys of a control switched off to its focus scope, and back once it is on.
  if (last_ && last_ != now && last_->isVisible() && !last_->isEnabled()) switchedOff_ = last_;
  track(now);
  if (inOverlay(overlay, now)) {
    firstInputTimer_.start();
    return;
  }
  if (now && !onTopPages(now)) {
    giveBack();
    return;
  }
  if (ModalPopups::anyOpen(overlay)) return;
  const bool held = heldByControl(overlay, now);
  if (held) switchedOff_.clear();
  if (std::exchange(leftModal_, false))
    settleSoon(Settle::Home);
  else if (!held)
    settleSoon(Settle::Fallen);
  else if (!editsText(now) && now != popups_.listKeys() &&
           QGuiApplication::mouseButtons() != Qt::NoButton) {
    // A control that takes the focus on a press has it from a click, not from Tab.
    clicked_ = now;
    settleSoon(Settle::Clicked);
  }
}

void PageKeys::settleSoon(Settle why) {
  pending_ = std::max(pending_, why);
  settleTimer_.start();
}

void PageKeys::settle() {
  const Settle why = pending_;
  pending_ = Settle::None;
  if (!window_) return;
  QQuickItem* overlay = overlayOf(window_);
  // A dialog or sheet of a page that is no longer on top makes way for the page above it.
  popups_.followPages();
  // A dialog or sheet keeps the keys; the page takes them back once it closes.
  if (ModalPopups::anyOpen(overlay)) return;
  QQuickItem* top = topPage(window_);
  if (!top) return;
  QQuickItem* focus = window_->activeFocusItem();
  // A control held down keeps the keys until it is let go: losing them, a button drops its press
  // and the click is lost (a control that takes the focus on a press, a click right after the
  // page's list was read).
  waitsForRelease_ = focus && QGuiApplication::mouseButtons() != Qt::NoButton &&
                     focus->property("pressed").toBool();
  if (waitsForRelease_) {
    pending_ = std::max(pending_, why);
    return;
  }
  const bool held = heldByControl(overlay, focus);
  QQuickItem* field = homeOf(top);
  if (why == Settle::Fallen && held) return;
  // The click's control let the keys go already (to a field the click revealed, a page it
  // opened): that stays.
  if (why == Settle::Clicked && (!focus || focus != clicked_ || !top->isAncestorOf(focus))) return;
  if (!field && !held) {
    // The control of the page that had the keys went away with its action (a one-way action
    // whose button is hidden or still off once its work ended): the work goes on at the page's
    // next control, not at the window's first one. One that is on again once its work ended
    // takes them back: the worker goes on where they were.
    QQuickItem* onTo = nextAfterGone(top, why);
    if (!onTo && why == Settle::WorkEnded && lastControl_ && top->isAncestorOf(lastControl_) &&
        heldByControl(overlay, lastControl_))
      onTo = lastControl_;
    if (onTo) {
      switchedOff_.clear();
      moving_ = true;
      giveKeys(onTo, false);
      moving_ = false;
      track(window_->activeFocusItem());
      return;
    }
  }
  if (why == Settle::WorkEnded) {
    if (!field || (held && focus != field && editsText(focus))) return;
    // Work that ends while the next code is already being typed into the home field (an answer
    // that arrives mid-scan) leaves it alone: selecting now would swallow what was typed.
    if (focus == field && !showsLastCode(field)) return;
  }
  if (why == Settle::Sent && (!field || (focus == field && !showsLastCode(field)))) return;
  // A control of a page with no home field that is switched off while its action runs keeps
  // its focus flag, and Qt gives it the keys again once it is switched on: the worker goes on
  // where they were. The page does not take them meanwhile, which would clear that flag.
  if (!field && !held && switchedOff_ && switchedOff_->isVisible() &&
      top->isAncestorOf(switchedOff_))
    return;
  switchedOff_.clear();
  moving_ = true;
  if (field) {
    giveKeys(field, true);
  } else if (why == Settle::Clicked) {
    // No button keeps them after a click: the page holds them on no control.
    focus->setFocus(false);
    if (!top->hasActiveFocus()) top->forceActiveFocus(Qt::OtherFocusReason);
  } else if (!held || !top->isAncestorOf(focus)) {
    // The control of the page that had the keys last (the one that opened the page that was
    // above it), when it still shows; else the page itself, where keys do nothing.
    top->forceActiveFocus(Qt::OtherFocusReason);
    QQuickItem* restored = window_->activeFocusItem();
    if (restored && restored != top && !heldByControl(overlay, restored)) restored->setFocus(false);
  }
  moving_ = false;
  track(window_->activeFocusItem());
}

QQuickItem* PageKeys::nextAfterGone(QQuickItem* top, Settle why) const {
  // Only once the work ended: a control may hide or switch off while its action runs, and come
  // back when it ends (Qt gives a control switched off the keys again once it is on).
  QQuickItem* gone = lastControl_;
  if (why != Settle::WorkEnded || !gone || !top->isAncestorOf(gone)) return nullptr;
  if (const PageKeysAttached* page = attachedTo(top); page && page->posting()) return nullptr;
  if (gone->isVisible() && gone->isEnabled()) return nullptr;
  QQuickItem* overlay = overlayOf(window_);
  // The same control of the next row or card (approve after approve): the worker goes on with
  // the next one rather than with the card itself.
  if (QQuickItem* same = ListTabOrder::sameControlAfter(gone);
      same && top->isAncestorOf(same) && heldByControl(overlay, same))
    return same;
  // Else the next control in Tab order. The chain runs through the whole window; a round of it
  // ends the search.
  QQuickItem* item = gone;
  for (int step = 0; step < 1000; ++step) {
    QQuickItem* next = item->nextItemInFocusChain(true);
    if (!next || next == item || next == gone) break;
    item = next;
    if (top->isAncestorOf(item) && heldByControl(overlay, item)) return item;
  }
  return nullptr;
}

void PageKeys::giveBack() {
  QQuickItem* overlay = overlayOf(window_);
  moving_ = true;
  if (QQuickItem* modal = ModalPopups::topmostItem(overlay)) {
    modal->forceActiveFocus(Qt::PopupFocusReason);
  } else if (QQuickItem* top = topPage(window_)) {
    top->forceActiveFocus(Qt::OtherFocusReason);
    if (!heldByControl(overlay, window_->activeFocusItem()))
      if (QQuickItem* field = homeOf(top)) giveKeys(field, false);
  }
  moving_ = false;
  track(window_->activeFocusItem());
}

void PageKeys::focusFirstInput() {
  if (!window_) return;
  QQuickItem* overlay = overlayOf(window_);
  QQuickItem* now = window_->activeFocusItem();
  if (!inOverlay(overlay, now) || !ModalPopups::inModal(overlay, now)) return;
  if (editsText(now) || now->activeFocusOnTab()) return;
  QQuickItem* popup = now;
  while (popup->parentItem() != overlay) popup = popup->parentItem();
  if (QQuickItem* input = firstInput(popup)) {
    input->forceActiveFocus(Qt::TabFocusReason);
    return;
  }
  // A question: its default is the choice that changes nothing, so that an Enter meant for
  // something else never answers it with yes (a scan's Enter presses nothing: ScanKeys).
  QObject* owner = ModalPopups::popupOf(popup);
  if (owner && owner->inherits("QQuickDialog"))
    if (QQuickItem* safe = firstSafeChoice(popup)) safe->forceActiveFocus(Qt::TabFocusReason);
}
