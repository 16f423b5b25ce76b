/*
 * Links a detail page to the list beneath it through the counter: fireWhenLeft defers the bump by
 * one turn of the event loop, and reloadWhileOpen runs a reload on each bump unless the list has
 * closed.
 */
#include "core/navigation/return_refresh_notifier.h"

#include <QPointer>
#include <QTimer>

#include "core/navigation/page_handle.h"
#include "core/state/state_holder.h"

void ReturnRefreshNotifier::fireWhenLeft(PageHandle& page) {
  QPointer<ReturnRefreshNotifier> self(this);
  connect(&page, &PageHandle::closedChanged, this, [self] {
    // The QPointer makes the deferred call skip fire() when the notifier is destroyed before the
    // next turn of the event loop.
    QTimer::singleShot(0, self, [self] {
      if (self) self->fire();
    });
  });
}

void ReturnRefreshNotifier::reloadWhileOpen(StateHolder& list, std::function<void()> reload) {
  StateHolder* holder = &list;
  connect(this, &ReturnRefreshNotifier::valueChanged, holder, [holder, reload = std::move(reload)] {
    if (!holder->isClosed()) reload();
  });
}
