#pragma once

#include <QKeyEvent>
#include <QQuickItem>

// What a key is and what an item does with typed text: the window's key rules (`PageKeys`,
// `PopupKeys`, `ScanKeys`) ask these, so that they never disagree on them.
namespace KeyKinds {

// Return or the keypad's Enter.
bool isEnter(int key);
// A key that only changes the keys after it (Shift, Control, Caps Lock and the like).
bool isModifier(int key);
// Whether the key types text: printable characters without a command modifier.
bool typesText(const QKeyEvent* key);
// Whether the item is an input of text (one line or several).
bool editsText(const QQuickItem* item);
// Whether the item takes typed text now: an input that is on and not read-only.
bool takesText(const QQuickItem* item);

}  // namespace KeyKinds
