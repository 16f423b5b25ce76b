#pragma once

#include <QQuickItem>
#include <QString>

// Searches the visual tree below `root` (where the items that repeaters and views make hang) for
// the first item of that object name, or the first visible one.
inline QQuickItem* itemNamed(QQuickItem* root, const QString& name, bool visibleOnly = false) {
  for (QQuickItem* child : root->childItems()) {
    if (child->objectName() == name && (!visibleOnly || child->isVisible())) return child;
    if (QQuickItem* found = itemNamed(child, name, visibleOnly)) return found;
  }
  return nullptr;
}
