#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>

// The modal dialogs and sheets open in a window's overlay, whoever opened them: the window's own
// requests and the dialogs a page declares itself. Read by QML as the singleton `ModalPopups`,
// given the window's `Overlay.overlay`. A page leaves the keyboard focus alone while one is open,
// and the window's back (Esc) closes the topmost one before it pops a page.
class ModalPopups : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // Whether a modal popup shows in `overlay`; a sheet making way for a page is not modal.
  Q_INVOKABLE static bool anyOpen(QQuickItem* overlay);
  // Whether `item` lies behind an open modal popup of `overlay`: on a page, not in a popup.
  Q_INVOKABLE static bool behindModal(QQuickItem* overlay, QQuickItem* item);
  // The item of the topmost modal popup of `overlay` (the one that holds its content), or null.
  static QQuickItem* topmostItem(QQuickItem* overlay);
  // Whether `item` lies in a modal popup of `overlay` (shown or on its way out).
  static bool inModal(QQuickItem* overlay, const QQuickItem* item);
  // Closes the topmost modal popup of `overlay` when it closes on Esc. True when one was open,
  // closed or not: the key is its, never the page's under it.
  Q_INVOKABLE static bool closeTopmost(QQuickItem* overlay);
};
