#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QVariantList>

class PageEntry;
class PageStack;

// One step that brings a stack view from the pages it shows to its stack's pages: `step` (a
// StackSync::Step), how many of the shown pages at the bottom stay (`keep`), and the page whose
// route decides the transition (`transitionPage`; null: the change shows at once).
struct StackChange {
  Q_GADGET
  QML_VALUE_TYPE(stackChange)
  Q_PROPERTY(int step MEMBER step)
  Q_PROPERTY(int keep MEMBER keep)
  Q_PROPERTY(PageEntry* transitionPage MEMBER transitionPage)

 public:
  int step = 0;
  int keep = 0;
  PageEntry* transitionPage = nullptr;

  bool operator==(const StackChange&) const = default;
};

// How a stack view mirrors a PageStack. The view keeps the pages it shows (the entries of its
// items, bottom first); on every change of the stack it asks for the step and applies it.
class StackSync : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  enum Step {
    // Nothing to do: the view shows the stack already, or the stack is empty (a shell that is
    // leaving keeps showing what it showed).
    None,
    // Pop back to the `keep` pages at the bottom.
    Pop,
    // Push the stack's pages from `keep` on.
    Push,
    // Nothing is shared: replace every page by the stack's.
    Replace,
    // Pop back to the `keep` shared pages at once, without building what leaves, then push the
    // stack's pages from `keep` on.
    PopThenPush,
  };
  Q_ENUM(Step)

  using QObject::QObject;

  static StackChange plan(const QList<PageEntry*>& shown, const QList<PageEntry*>& target);
  // For QML: `shown` is the view's list of entries.
  Q_INVOKABLE static StackChange change(const QVariantList& shown, PageStack* stack);
};
