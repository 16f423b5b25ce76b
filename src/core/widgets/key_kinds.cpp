/*
 * Sorts keys and text items for the window's key rules.
 */
#include "core/widgets/key_kinds.h"

#include <algorithm>

namespace KeyKinds {

bool isEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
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

bool typesText(const QKeyEvent* key) {
  const QString text = key->text();
  if (text.isEmpty()) return false;
  // Text typed with Control, Alt or Meta is a shortcut, not typing; Shift alone still types.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

bool editsText(const QQuickItem* item) {
  return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

bool takesText(const QQuickItem* item) {
  // Disabled or read-only inputs refuse text; an item without a `readOnly` property reads it as
  // false.
  return editsText(item) && item->isEnabled() && !item->property("readOnly").toBool();
}

}  // namespace KeyKinds
