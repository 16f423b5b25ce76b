#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>

// What a page's own code may do with the page it belongs to, without knowing the router that
// stacks it: read the argument it was opened with, leave with a result, and learn that it has
// left. The router's page entry implements it.
class PageHandle : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  // The navigation's extra argument (null when none).
  virtual QVariant extra() const = 0;
  // Whether the page has left its stack.
  virtual bool isClosed() const = 0;
  // Leaves the page with `result` when it is the page on top; false when it is not (another
  // page lies on it, or it has left already).
  virtual bool finish(const QVariant& result) = 0;

 Q_SIGNALS:
  void closedChanged();

 protected:
  explicit PageHandle(QObject* parent = nullptr) : QObject(parent) {}
};
