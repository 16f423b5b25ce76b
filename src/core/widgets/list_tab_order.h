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

 Q_SIGNALS:
  void windowChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QQuickWindow> window_;
};
