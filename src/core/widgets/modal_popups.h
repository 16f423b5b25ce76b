#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>

// The dialogs, sheets, lists and menus open in a window's overlay, whoever opened them: the
// window's own requests, the dialogs a page declares itself and the choices of its drop-downs.
// Read by QML as the singleton `ModalPopups`, given the window's `Overlay.overlay`. A page leaves
// the keyboard focus alone while a modal one is open, and the window's back (Esc) closes the
// topmost one that Esc reaches before it pops a page.
class ModalPopups : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // The popup that an item of the overlay shows (a popup's item is the popup's QObject child),
  // or null for any other item.
  static QObject* popupOf(const QQuickItem* item);
  // Whether a modal popup shows in `overlay`; a sheet making way for a page is not modal.
  Q_INVOKABLE static bool anyOpen(QQuickItem* overlay);
  // Whether `item` lies behind an open modal popup of `overlay`: on a page, not in a popup.
  Q_INVOKABLE static bool behindModal(QQuickItem* overlay, QQuickItem* item);
  // The item of the topmost modal popup of `overlay` (the one that holds its content), or null.
  static QQuickItem* topmostItem(QQuickItem* overlay);
  // Whether `item` lies in a modal popup of `overlay` (shown or on its way out).
  static bool inModal(QQuickItem* overlay, const QQuickItem* item);
  // Whether `popup` is an open list of choices or a menu: not modal, closed by Esc, and neither
  // a tool tip nor a dialog or sheet making way for a page.
  static bool isList(const QObject* popup);
  // The item of the topmost list or menu shown in `overlay`, or null.
  static QQuickItem* topmostList(QQuickItem* overlay);
  // Closes the topmost popup of `overlay` that Esc reaches: a list or menu, or a modal dialog
  // or sheet when it closes on Esc. True when one was open, closed or not: the key is its, never
  // the page's under it.
  Q_INVOKABLE static bool closeTopmost(QQuickItem* overlay);
};
