#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>

// Keeps the control that has the keyboard focus in sight: the window calls `reveal` whenever the
// focus moves, and every list or scroll view that holds the control scrolls it into its visible
// part (a row of room around it where there is), so a control reached by Tab below the fold is
// never worked blind. A control in a row that its list has not placed yet (rows beyond the fold
// are made in the background) is scrolled to once the row has its place, and shown again when it
// or its row changes size while it keeps the keys. Read by QML as the singleton `FocusReveal`.
class FocusReveal : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  Q_INVOKABLE static void reveal(QQuickItem* item);

 private:
  // As `reveal`, looking again up to `tries` times while the control's row is not placed yet.
  static void revealWhenPlaced(QQuickItem* item, int tries);
  // Shows `item` again whenever it or its row changes size or place while it keeps the keys.
  static void follow(QQuickItem* item);
};
