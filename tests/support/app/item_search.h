#pragma once

#include <QFontMetricsF>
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

// The first visible Text item below `root` (or `root` itself) that holds exactly `text`.
inline QQuickItem* textItem(QQuickItem* root, const QString& text) {
  if (!root->isVisible()) return nullptr;
  if (root->inherits("QQuickText") && root->property("text").toString() == text) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = textItem(child, text)) return found;
  return nullptr;
}

// The text a Text item draws: its whole text unless it is cut, and for a one-line text that is
// cut, what its elision leaves in its width (Qt's own elision over the item's font).
inline QString shownText(const QQuickItem* text) {
  const QString whole = text->property("text").toString();
  if (!text->property("truncated").toBool()) return whole;
  if (text->property("maximumLineCount").toInt() != 1) return {};  // cut: not told here
  const QFont font = text->property("font").value<QFont>();
  // Text.ElideLeft, ElideRight, ElideMiddle and ElideNone are Qt's own elide modes.
  const auto mode = Qt::TextElideMode(text->property("elide").toInt());
  return QFontMetricsF(font).elidedText(whole, mode, text->width());
}
