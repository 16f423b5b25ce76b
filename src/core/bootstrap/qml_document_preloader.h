#pragma once

#include <qcoro/qcorotask.h>

#include <QList>
#include <QObject>
#include <QUrl>

class QQmlComponent;
class QQmlEngine;

// Compiles QML documents on the engine's loader thread ahead of their first use. The engine keeps
// a compiled document by its address while a component holds it, so a later load of the same
// address (the window's, a page's) finds it ready instead of compiling it on the spot. Whatever
// fails is left to that later load, which reports it as it always did.
class QmlDocumentPreloader : public QObject {
  Q_OBJECT

 public:
  explicit QmlDocumentPreloader(QQmlEngine& engine, QObject* parent = nullptr);
  ~QmlDocumentPreloader() override;

  // Starts compiling `url` (once; an empty address is ignored).
  void add(const QUrl& url);
  // Whether a document added is still compiling.
  bool isLoading() const;
  // Done when every document added so far is compiled or has failed.
  QCoro::Task<void> ready();

 private:
  QQmlEngine& engine_;
  QList<QQmlComponent*> components_;
};
