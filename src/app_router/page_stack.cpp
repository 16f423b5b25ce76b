/*
 * Keeps one navigator's page entries in order and shows them to QML as a read-only list. Each
 * change emits pagesChanged before any page that left is closed, so views already mirror the new
 * list when an entry closes.
 */
#include "app_router/page_stack.h"

#include "app_router/page_entry.h"

QQmlListProperty<PageEntry> PageStack::pageList() {
  // Read-only for QML: only the router changes a stack.
  return QQmlListProperty<PageEntry>(
      this, &pages_,
      [](QQmlListProperty<PageEntry>* p) {
        return static_cast<QList<PageEntry*>*>(p->data)->size();
      },
      [](QQmlListProperty<PageEntry>* p, qsizetype i) {
        return static_cast<QList<PageEntry*>*>(p->data)->at(i);
      });
}

void PageStack::setPages(const QList<PageEntry*>& pages) {
  const QList<PageEntry*> old = pages_;
  pages_ = pages;
  Q_EMIT pagesChanged();
  // Walks the old list from the top down, so leaving pages close top first; entries still in the
  // new list are not closed.
  for (auto it = old.crbegin(); it != old.crend(); ++it)
    if (!pages_.contains(*it)) (*it)->close();
}

void PageStack::push(PageEntry* entry) {
  pages_.push_back(entry);
  Q_EMIT pagesChanged();
}

void PageStack::pop(const QVariant& result) {
  if (pages_.isEmpty()) return;
  PageEntry* leaving = pages_.takeLast();
  Q_EMIT pagesChanged();
  leaving->close(result);
}
