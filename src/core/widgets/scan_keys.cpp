#include "core/widgets/scan_keys.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>

#include "core/widgets/page_keys.h"

namespace {

bool isEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool endsBurst(const QKeyEvent* key) {
  const Qt::KeyboardModifiers commands =
      Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::ShiftModifier;
  return (isEnter(key->key()) || key->key() == Qt::Key_Tab) && !(key->modifiers() & commands);
}

bool isModifier(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}

// Printable characters without a command modifier.
bool typesText(const QKeyEvent* key) {
  const QString text = key->text();
  if (text.isEmpty()) return false;
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

bool editsText(const QQuickItem* item) {
  return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

bool takesText(const QQuickItem* item) {
  return editsText(item) && item->isEnabled() && !item->property("readOnly").toBool();
}

// Sets the input's text as the user's edit would, so that a page that follows edits hears it.
void setEdited(QQuickItem* input, const QString& text) {
  if (input->property("text").toString() == text) return;
  input->setProperty("text", text);
  if (input->metaObject()->indexOfSignal("textEdited()") >= 0)
    QMetaObject::invokeMethod(input, "textEdited");
}

}  // namespace

void KeyBurst::add(unsigned long timestamp, const QString& text) {
  if (!goesOn(timestamp)) clear();
  text_ += text;
  keys_ += 1;
  last_ = timestamp;
}

bool KeyBurst::endsScan(unsigned long timestamp) const {
  return keys_ >= ScanSpeed::kMinKeys && fast(last_, timestamp);
}

void KeyBurst::clear() {
  text_.clear();
  keys_ = 0;
}

ScanKeys::ScanKeys(QObject* parent) : QObject(parent) {
  holdTimer_.setSingleShot(true);
  holdTimer_.setInterval(ScanSpeed::kHoldMs);
  connect(&holdTimer_, &QTimer::timeout, this, [this] {
    handOn();
    forget();
  });
}

ScanKeys::~ScanKeys() {
  if (window_) window_->removeEventFilter(this);
}

void ScanKeys::setWindow(QQuickWindow* window) {
  if (window == window_) return;
  if (window_) {
    window_->removeEventFilter(this);
    disconnect(window_, nullptr, this, nullptr);
  }
  held_.clear();
  forget();
  window_ = window;
  if (!window_) return;
  window_->installEventFilter(this);
  // Keys held for a control go on to it, not to the one the focus moves to.
  connect(window_, &QQuickWindow::activeFocusItemChanged, this, [this] {
    if (replaying_ || held_.empty()) return;
    handOn();
    forget();
  });
}

bool ScanKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || replaying_) return false;
  if (event->type() == QEvent::KeyPress) return press(static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::KeyRelease) return release(static_cast<QKeyEvent*>(event));
  return false;
}

bool ScanKeys::press(QKeyEvent* key) {
  if (isModifier(key->key())) return false;
  if (key->isAutoRepeat()) {
    handOn();
    forget();
    return false;
  }
  if (endsBurst(key)) {
    if (!burst_.endsScan(key->timestamp())) {
      handOn();
      forget();
      return false;
    }
    const QString code = burst_.text();
    takeBack();
    forget();
    taken_.insert(key->key());
    route(code);
    return true;
  }
  const bool goesOn = burst_.goesOn(key->timestamp());
  // Space on its own presses the focused button; only within a burst is it part of a code.
  if (!typesText(key) || (key->key() == Qt::Key_Space && !goesOn)) {
    handOn();
    forget();
    return false;
  }
  if (!goesOn) {
    // A new burst: what was held before it was typing.
    handOn();
    forget();
    QQuickItem* focus = window_->activeFocusItem();
    if (takesText(focus))
      before_ = {
          focus, focus->property("text").toString(), focus->property("cursorPosition").toInt(),
          focus->property("selectionStart").toInt(), focus->property("selectionEnd").toInt()};
  }
  burst_.add(key->timestamp(), key->text());
  if (before_.input) return false;
  held_.emplace_back(key->clone());
  holdTimer_.start();
  return true;
}

bool ScanKeys::release(QKeyEvent* key) {
  if (taken_.contains(key->key())) {
    if (!key->isAutoRepeat()) taken_.remove(key->key());
    return true;
  }
  // The release of a held press is held with it, so that the control gets both in order.
  const bool pressHeld = std::any_of(held_.cbegin(), held_.cend(), [&](const auto& e) {
    return e->type() == QEvent::KeyPress && e->key() == key->key();
  });
  if (!pressHeld) return false;
  held_.emplace_back(key->clone());
  return true;
}

void ScanKeys::handOn() {
  holdTimer_.stop();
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

void ScanKeys::takeBack() {
  holdTimer_.stop();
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
  Q_EMIT scanNotUsed();
}

void ScanKeys::submitInto(QQuickItem* field, const QString& code) {
  if (window_->activeFocusItem() != field) field->forceActiveFocus(Qt::OtherFocusReason);
  setEdited(field, code);
  field->setProperty("cursorPosition", code.size());
  // The field's own Enter submits it, as a person's Enter would; sent to the field alone, so that
  // it never goes on to a sheet or dialog that confirms on Enter.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(field, &enter);
  QCoreApplication::sendEvent(field, &up);
}
