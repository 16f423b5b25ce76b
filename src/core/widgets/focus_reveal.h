#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>

// Keeps the control that has the keyboard focus in sight: the window calls `reveal` whenever the
// focus moves, and every list or scroll view that holds the control scrolls it into its visible
// part (a row of room around it where there is), so a control reached by Tab below the fold is
// never worked blind. Read by QML as the singleton `FocusReveal`.
class FocusReveal : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  Q_INVOKABLE static void reveal(QQuickItem* item);
};
