/*
 * Turns the difference between the entries a stack view shows and a PageStack's entries, compared
 * by pointer, into one step. plan counts how many entries at the bottom match; change adapts the
 * QML list and a possibly null stack for it.
 */
#include "app_router/stack_sync.h"

#include "app_router/page_stack.h"

StackChange StackSync::plan(const QList<PageEntry*>& shown, const QList<PageEntry*>& target) {
  if (target.isEmpty()) return {};
  int keep = 0;
  while (keep < shown.size() && keep < target.size() && shown[keep] == target[keep]) ++keep;
  const int depth = int(shown.size());
  if (keep == depth && keep == target.size()) return {};
  // Filling an empty view shows its pages at once; later changes slide as the page's route says.
  PageEntry* leaving = depth > 0 ? shown.last() : nullptr;
  PageEntry* arriving = depth > 0 ? target.last() : nullptr;
  if (keep == target.size()) return {Pop, keep, leaving};
  if (keep == depth) return {Push, keep, arriving};
  if (keep == 0) return {Replace, 0, arriving};
  return {PopThenPush, keep, arriving};
}

StackChange StackSync::change(const QVariantList& shown, PageStack* stack) {
  QList<PageEntry*> entries;
  entries.reserve(shown.size());
  // An item that is not a PageEntry becomes null in the list.
  for (const QVariant& v : shown) entries << qobject_cast<PageEntry*>(v.value<QObject*>());
  // A null stack counts as an empty target, which plans no step.
  return plan(entries, stack ? stack->pages() : QList<PageEntry*>{});
}
