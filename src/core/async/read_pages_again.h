#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <utility>

#include "core/async/co_guard.h"

// The pages of a list as read again from the first: their items in order, how many pages were
// read and whether the last of them was full (so the server may hold more).
template <class T>
struct PagesReadAgain {
  QList<T> items;
  int pages = 0;
  bool more = false;
};

// Reads pages 1 to `pages` of a list again with `read(page)`, a task giving one page's items; it
// stops after a page shorter than `pageSize`, since the list has shrunk. Whatever a read throws
// ends it. `read` holds the repository, not the holder; the holder's `guard` stops the reading
// before a further page once the holder has gone (its repository may have gone after it).
template <class T, class Read>
QCoro::Task<PagesReadAgain<T>> readPagesAgain(CoGuard guard, int pages, int pageSize, Read read) {
  PagesReadAgain<T> out;
  while (out.pages < pages && guard) {
    QList<T> page = co_await read(out.pages + 1);
    ++out.pages;
    out.more = page.size() >= pageSize;
    out.items += std::move(page);
    if (!out.more) break;
  }
  co_return out;
}
