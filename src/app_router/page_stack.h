#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QQmlListProperty>

#include "app_router/page_entry.h"

// One navigator's pages, bottom first. Views mirror it: when `pages` changes they push, pop or
// replace so that their items match it.
class PageStack : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Page stacks belong to the router")
  Q_PROPERTY(QQmlListProperty<PageEntry> pages READ pageList NOTIFY pagesChanged)
  Q_PROPERTY(int depth READ depth NOTIFY pagesChanged)

 public:
  using QObject::QObject;

  const QList<PageEntry*>& pages() const { return pages_; }
  QQmlListProperty<PageEntry> pageList();
  int depth() const { return int(pages_.size()); }
  PageEntry* top() const { return pages_.isEmpty() ? nullptr : pages_.last(); }

  // Replaces the pages; the ones that are no longer on the stack are closed, top first.
  void setPages(const QList<PageEntry*>& pages);
  void push(PageEntry* entry);
  // Takes the top page off and closes it with `result`.
  void pop(const QVariant& result);

 Q_SIGNALS:
  void pagesChanged();

 private:
  QList<PageEntry*> pages_;
};
