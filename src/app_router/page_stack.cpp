#include "app_router/page_stack.h"

#include "app_router/page_entry.h"

QList<QObject*> PageStack::pageObjects() const {
  QList<QObject*> out;
  out.reserve(pages_.size());
  for (PageEntry* e : pages_) out.push_back(e);
  return out;
}

void PageStack::setPages(const QList<PageEntry*>& pages) {
  const QList<PageEntry*> old = pages_;
  pages_ = pages;
  Q_EMIT pagesChanged();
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
