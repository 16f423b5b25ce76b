#include "core/widgets/scan_keys.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QHash>
#include <algorithm>

#include "core/input/serial_numbers.h"
#include "core/widgets/key_kinds.h"
#include "core/widgets/page_keys.h"

using KeyKinds::isEnter;
using KeyKinds::takesText;
using KeyKinds::typesText;

namespace {

bool endsBurst(const QKeyEvent* key) {
  const Qt::KeyboardModifiers commands =
      Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier;
  return (isEnter(key->key()) || key->key() == Qt::Key_Tab) && !(key->modifiers() & commands);
}

// `to` came at most `ms` after `from`, by the keys' clock.
bool within(unsigned long from, unsigned long to, unsigned long ms) {
  return to >= from && to - from <= ms;
}

// Sets the input's text as the user's edit would, so that a page that follows edits hears it.
void setEdited(QQuickItem* input, const QString& text) {
  if (input->property("text").toString() == text) return;
  input->setProperty("text", text);
  if (input->metaObject()->indexOfSignal("textEdited()") >= 0)
    QMetaObject::invokeMethod(input, "textEdited");
}

// A scan field looks its code up on Enter; it tells the code it submitted last.
bool looksUp(const QQuickItem* field) {
  return field->property("submittedCode").isValid();
}

}  // namespace

bool KeyBurst::goesOn(unsigned long timestamp) const {
  return keys_ > 0 && within(last_, timestamp, ScanSpeed::kLateKeyMs);
}

void KeyBurst::add(unsigned long timestamp, const QString& text) {
  if (!goesOn(timestamp))
    clear();
  else
    gaps_.push_back(timestamp - last_);
  text_ += text;
  keys_ += 1;
  last_ = timestamp;
}

bool KeyBurst::atScannerSpeed() const {
  if (keys_ < ScanSpeed::kMinKeys) return false;
  // The upper median: of a short burst every gap counts, of a long one the late few do not.
  std::vector<unsigned long> gaps = gaps_;
  const auto typical = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2);
  std::nth_element(gaps.begin(), typical, gaps.end());
  return *typical <= ScanSpeed::kTypicalGapMs;
}

bool KeyBurst::endsScan(unsigned long timestamp) const {
  if (!atScannerSpeed()) return false;
  // A person's quick roll of three keys, a pause and Enter is typing; a longer burst at scanner
  // speed is a machine's, whose end key may come later.
  return within(last_, timestamp, ScanSpeed::kEndKeyMs) ||
         (surelyScan() && within(last_, timestamp, ScanSpeed::kLateEndMs));
}

void KeyBurst::clear() {
  text_.clear();
  gaps_.clear();
  keys_ = 0;
}

ScanKeys::ScanKeys(QObject* parent) : QObject(parent) {
  holdTimer_.setSingleShot(true);
  holdTimer_.setInterval(ScanSpeed::kHoldMs);
  connect(&holdTimer_, &QTimer::timeout, this, &ScanKeys::holdEnded);
}

ScanKeys::~ScanKeys() {
  if (window_) window_->removeEventFilter(this);
}

void ScanKeys::setWindow(QQuickWindow* window) {
  if (window == window_) return;
  if (window_) window_->removeEventFilter(this);
  held_.clear();
  forget();
  window_ = window;
  if (!window_) return;
  window_->installEventFilter(this);
  if (auto* dispatcher = QAbstractEventDispatcher::instance(window_->thread()))
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &ScanKeys::windowIdle,
            Qt::UniqueConnection);
}

bool ScanKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || replaying_) return false;
  if (event->type() == QEvent::KeyPress) return press(static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::KeyRelease) return release(static_cast<QKeyEvent*>(event));
  return false;
}

bool ScanKeys::press(QKeyEvent* key) {
  if (KeyKinds::isModifier(key->key())) return false;
  // A press marked auto-repeat after its key's release is a doubled character of a burst (the
  // platform guesses a repeat from a release and a press in one millisecond); with its key still
  // down, or outside a burst, it is a key held down, which is typing.
  const bool held = key->isAutoRepeat() && down_.contains(key->key());
  down_.insert(key->key());
  // Where the worker signs in or proves who they are, every key is typed: a password manager
  // or a badge types there as fast as a scanner.
  if (PageKeys::takesTyping(window_->activeFocusItem())) {
    typed();
    return false;
  }
  if (endsBurst(key)) return end(key);
  // A burst taken back for want of an end key takes no more keys: they start another.
  const bool goesOn = !unended_ && burst_.goesOn(key->timestamp());
  // Space on its own presses the focused button; only within a burst is it part of a code.
  if (!typesText(key) || held || (key->isAutoRepeat() && !goesOn) ||
      (key->key() == Qt::Key_Space && !goesOn)) {
    typed();
    return false;
  }
  if (!goesOn) {
    // A new burst: what was held before it was typing.
    typed();
    QQuickItem* focus = window_->activeFocusItem();
    if (takesText(focus))
      before_ = {
          focus, focus->property("text").toString(), focus->property("cursorPosition").toInt(),
          focus->property("selectionStart").toInt(), focus->property("selectionEnd").toInt()};
  }
  burst_.add(key->timestamp(), key->text());
  waitedOut_ = false;
  startHold();
  if (before_.input) return false;
  held_.emplace_back(key->clone());
  return true;
}

bool ScanKeys::end(QKeyEvent* key) {
  if (!burst_.endsScan(key->timestamp())) {
    typed();
    return false;
  }
  const QString code = burst_.text();
  takeBack();
  forget();
  taken_.insert(key->key());
  route(code);
  return true;
}

bool ScanKeys::release(QKeyEvent* key) {
  down_.remove(key->key());
  if (taken_.remove(key->key())) return true;
  // The release of a held press is held with it, so that the control gets both in order.
  const bool pressHeld = std::any_of(held_.cbegin(), held_.cend(), [&](const auto& e) {
    return e->type() == QEvent::KeyPress && e->key() == key->key();
  });
  if (!pressHeld) return false;
  held_.emplace_back(key->clone());
  return true;
}

void ScanKeys::startHold() {
  holdTimer_.start(ScanSpeed::kHoldMs);
  holdClock_.start();
}

void ScanKeys::holdEnded() {
  if (!waitedOut_) {
    // Keys the window has not read yet may still go on the burst: it is decided once they are.
    waitedOut_ = true;
    lateWaits_ = 0;
    startHold();
    return;
  }
  // A wait that ran late ran while the window was busy, when more keys may have come.
  if (holdClock_.elapsed() > ScanSpeed::kHoldMs + ScanSpeed::kLateWindowMs &&
      ++lateWaits_ < ScanSpeed::kLateWaits) {
    startHold();
    return;
  }
  decideUnended();
}

void ScanKeys::windowIdle() {
  if (waitedOut_) decideUnended();
}

void ScanKeys::decideUnended() {
  waitedOut_ = false;
  holdTimer_.stop();
  if (unended_) return;
  if (!burst_.surelyScan()) {
    typed();
    return;
  }
  // A scan whose end key has not come: nothing of it stays, and a late end key still routes it.
  takeBack();
  before_ = {};
  unended_ = true;
}

void ScanKeys::handOn() {
  if (held_.empty() || !window_) {
    held_.clear();
    return;
  }
  std::vector<std::unique_ptr<QKeyEvent>> keys;
  keys.swap(held_);
  replaying_ = true;
  for (const auto& key : keys) {
    key->setAccepted(false);
    QCoreApplication::sendEvent(window_, key.get());
  }
  replaying_ = false;
}

void ScanKeys::typed() {
  handOn();
  forget();
}

void ScanKeys::takeBack() {
  // Presses held without their release yet: the release is taken when it comes.
  QHash<int, int> down;
  for (const auto& key : held_) down[key->key()] += key->type() == QEvent::KeyPress ? 1 : -1;
  for (auto it = down.cbegin(); it != down.cend(); ++it)
    if (it.value() > 0) taken_.insert(it.key());
  held_.clear();
  QQuickItem* input = before_.input;
  if (!input) return;
  setEdited(input, before_.text);
  if (before_.selectionStart != before_.selectionEnd)
    QMetaObject::invokeMethod(input, "select", Q_ARG(int, before_.selectionStart),
                              Q_ARG(int, before_.selectionEnd));
  else
    input->setProperty("cursorPosition", before_.cursor);
}

void ScanKeys::forget() {
  holdTimer_.stop();
  waitedOut_ = false;
  unended_ = false;
  burst_.clear();
  before_ = {};
}

void ScanKeys::route(const QString& code) {
  QQuickItem* focus = window_->activeFocusItem();
  if (takesText(focus) && PageKeys::takesCodes(focus)) {
    submitInto(focus, code);
    return;
  }
  if (QQuickItem* field = PageKeys::scanFieldOnTop(window_)) {
    submitInto(field, code);
    return;
  }
  Q_EMIT scanNotUsed(PageKeys::heldOverPage(window_));
}

void ScanKeys::submitInto(QQuickItem* field, const QString& code) {
  if (window_->activeFocusItem() != field) field->forceActiveFocus(Qt::OtherFocusReason);
  const QString text = PageKeys::takesCodeList(field)
                           ? input::appendCode(field->property("text").toString(), code)
                           : code;
  setEdited(field, text);
  field->setProperty("cursorPosition", text.size());
  if (!looksUp(field)) return;
  // The field's own Enter submits it, as a person's Enter would; sent to the field alone, so that
  // it never goes on to a sheet or dialog that confirms on Enter.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(field, &enter);
  QCoreApplication::sendEvent(field, &up);
}
