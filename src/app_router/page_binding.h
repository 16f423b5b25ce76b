#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

class PageEntry;
class StateHolder;

// What a feature supplies for one route: its page and how its state holder is made. Features
// register their bindings where they are defined (see PageBindingRegistration), so the router
// and the start-up never need editing when a page arrives. A route without a binding shows a
// plain titled page.
struct PageBinding {
  // The page's QML document; it gets the page entry as its `entry` property.
  QUrl page;
  // Makes the page's own state holder (routes whose holder is made or loaded); the entry closes
  // it when the page leaves.
  std::function<std::unique_ptr<StateHolder>(PageEntry& entry)> makeHolder;
  // Starts a freshly made holder: load it, or open the record named by the page's identifier.
  std::function<void(QObject& holder, PageEntry& entry)> startHolder;
  // Lends an application-wide holder that the page neither makes nor closes.
  std::function<QObject*()> sharedHolder;
  // Whether the navigation's extra argument is the record the page needs (routes that show
  // something else without it). Unset: any non-null extra is accepted.
  std::function<bool(const QVariant& extra)> acceptsExtra;
};

// Route name → binding.
class PageBindings {
 public:
  void add(const QString& routeName, PageBinding binding) {
    bindings_.insert(routeName, std::move(binding));
  }
  const PageBinding* find(const QString& routeName) const {
    auto it = bindings_.constFind(routeName);
    return it == bindings_.constEnd() ? nullptr : &it.value();
  }

  // The application's bindings, filled by the registrations of the features.
  static PageBindings& application();

 private:
  QHash<QString, PageBinding> bindings_;
};

// Registers a binding into the application's bindings when the library loads:
//   static const PageBindingRegistration asnPage("asn", {QUrl("qrc:/..."), ...});
struct PageBindingRegistration {
  PageBindingRegistration(const QString& routeName, PageBinding binding) {
    PageBindings::application().add(routeName, std::move(binding));
  }
};
