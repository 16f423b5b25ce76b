#pragma once

#include <QHash>
#include <exception>

#include "features/notifications/domain/inbox_failure.h"
#include "features/notifications/domain/inbox_repository.h"
#include "support/async/held_answers.h"

// An inbox whose calls are numbered in the order they are made (lists and marks alike). Each
// answers at once from `pages` (or `failure`), or, while `hold` is set, waits until the test
// settles it.
class FakeInboxRepository : public InboxRepository {
 public:
  struct Answer {
    QList<InboxItem> items;
    std::exception_ptr error;
  };

  QCoro::Task<QList<InboxItem>> listInbox(int page) override {
    pagesAsked << page;
    // Named, not braced in the awaited call: GCC 12 mishandles such temporaries in coroutines.
    Answer now{pages.value(page), failure};
    const Answer answer = co_await next(std::move(now));
    if (answer.error) std::rethrow_exception(answer.error);
    co_return answer.items;
  }
  QCoro::Task<void> markAsRead(QList<qint64> recipientIds) override {
    marks << recipientIds;
    Answer now{{}, failure};
    const Answer answer = co_await next(std::move(now));
    if (answer.error) std::rethrow_exception(answer.error);
  }

  void settle(int call, QList<InboxItem> items = {}) {
    held.settle(call, Answer{std::move(items), {}});
  }
  template <class E>
  void fail(int call, E error) {
    held.settle(call, Answer{{}, std::make_exception_ptr(std::move(error))});
  }
  int calls() const { return calls_; }

  bool hold = false;
  QHash<int, QList<InboxItem>> pages;
  std::exception_ptr failure;
  QList<int> pagesAsked;
  QList<QList<qint64>> marks;
  HeldAnswers<Answer> held;

 private:
  QCoro::Task<Answer> next(Answer now) {
    const int call = calls_++;
    if (!hold) co_return now;
    co_return co_await held.answer(call);
  }
  int calls_ = 0;
};

// `count` entries with ids from `firstId` down, every `unreadEvery`-th one unread (0: all read).
inline QList<InboxItem> inboxEntries(int count, qint64 firstId = 100, int unreadEvery = 2) {
  QList<InboxItem> items;
  for (int i = 0; i < count; ++i) {
    InboxItem item;
    item.id = firstId - i;
    item.title = QStringLiteral("t%1").arg(item.id);
    item.content = QStringLiteral("c%1").arg(item.id);
    item.status =
        unreadEvery > 0 && i % unreadEvery == 0 ? QStringLiteral("SENT") : QStringLiteral("READ");
    item.createdAt = QStringLiteral("2024-05-01T08:30:00Z");
    items << item;
  }
  return items;
}
