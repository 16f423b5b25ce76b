#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

// Tab and Shift+Tab go through the rows of a list or grid in the rows' order, made or not. A view
// makes only the rows near its visible part and puts each in the Tab order where it was made, so
// after a scroll Qt's own order would circle the rows made last and leave the rest out of reach.
// Here a Tab that leaves a row goes to the next row by index (the view first scrolls it into
// sight, which makes it), one past the last row leaves the list, and a Tab that enters a list
// starts at its first row (Shift+Tab at its last). Within a row, and everywhere else, Qt's own
// order holds. Lists inside a popup (menus, drop-downs) are short and keep their own keys.
// One per window (Main.qml), watching the window's keys before its controls.
class ListTabOrder : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

 public:
  using QObject::QObject;

  QQuickWindow* window() const { return window_; }
  void setWindow(QQuickWindow* window);

  // Where Tab (`forward`) or Shift+Tab goes from `from` when that differs from Qt's own order
  // (`from->nextItemInFocusChain(forward)`); null when Qt's order holds.
  static QQuickItem* nextStop(QQuickItem* from, bool forward);

  // The same control of the next row, once a row's control went with its action (a decision
  // that removed its row, a one-way action that hid its button): the control named `name` in
  // the row of `rows` (an item view, or a repeater) at `index`, or in the nearest row after it
  // that has one, else before it. A view's row is scrolled into sight first, which makes it. A
  // control counts when it shows and Tab stops at it, on or off (one off while its action runs
  // takes the keys once it is on), and is not `except`. Null when no row has one.
  static QQuickItem* sameControlNear(QQuickItem* rows, int index, const QString& name,
                                     const QQuickItem* except = nullptr);
  // The index of the row of `rows` (an item view, or a repeater) that holds `item`, or -1.
  static int rowIndexIn(QQuickItem* rows, QQuickItem* item);
  // `sameControlNear` for `gone`, searched in every list or repeater that holds it, innermost
  // first (the cells of a table's row, then its rows); null outside them or when none has one.
  static QQuickItem* sameControlAfter(QQuickItem* gone);

 Q_SIGNALS:
  void windowChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QQuickWindow> window_;
};
