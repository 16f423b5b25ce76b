#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

#include "app_router/page_binding.h"
#include "core/state/state_holder.h"

// A state holder that records what the router did with it.
class FakeHolder : public StateHolder {
  Q_OBJECT
 public:
  explicit FakeHolder(QString route) : route_(std::move(route)) {}
  const QString& route() const { return route_; }
  void say(const QString& text, MessageKind kind, bool toast) { raiseMessage(text, kind, toast); }
  int loads = 0;
  // Stands for a page that shows its load failed.
  bool failedLoad = false;
  bool showsLoadFailure() const override { return failedLoad; }
  // The identifier it was told to open, when it was.
  std::optional<qint64> openedId;
  // What the router did: "made", "loaded" or "opened:<id>".
  QString startState() const {
    if (openedId) return QStringLiteral("opened:%1").arg(*openedId);
    return loads ? QStringLiteral("loaded") : QStringLiteral("made");
  }

 private:
  QString route_;
};

// Bindings for every route of the table: routes whose holder is made, loaded or opened get a
// FakeHolder; the notifications page borrows `shared`; the approval detail accepts a QVariantMap
// with an "id" as its record.
class FakePageBindings {
 public:
  FakePageBindings();
  PageBindings bindings;
  QObject shared;
  // Route names whose holders were made, in order.
  QStringList made;
};
