#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

// Opens pages and waits for their results, for code that must not know the router (the window's
// UI steps, the camera page): the router implements it.
class PageNavigator : public QObject {
  Q_OBJECT

 public:
  // Stacks the location's page; resolves with the result it is popped with (null when none).
  virtual QCoro::Task<QVariant> pushForResult(QString location, QVariant extra = {}) = 0;
  // Stacks a page that has no route, given by its QML document, above everything; resolves like
  // pushForResult. The page reads `extra` from its entry.
  virtual QCoro::Task<QVariant> pushPage(QUrl document, QVariant extra = {}) = 0;

 protected:
  explicit PageNavigator(QObject* parent = nullptr) : QObject(parent) {}
};
