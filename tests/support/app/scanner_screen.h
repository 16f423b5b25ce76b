#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

#include "app_router/app_router.h"
#include "l10n/s.h"
#include "support/app/keyboard_window.h"
#include "support/app/route_windows.h"

// The window of the scanner walks and what they look for in it: a worker with a keyboard-wedge
// scanner and a mouse at hand, over the demo server.
namespace scanner_walk {

// One page of a worker's day. A code scanned there must reach the page's own look-up: its scan
// field, and the server call that looks the code up; nothing else may reach the server.
struct Stop {
  QString name;
  // The objectName of the page's scan field; empty for a page without one, where a scan does
  // nothing at all.
  QString field;
  // Scanned in turn, so that a code glued to the one before shows.
  QStringList codes;
  // The look-up's call: a pattern of "METHOD target" (decoded), "%1" standing for the code;
  // empty where the look-up stays in the client.
  QString lookup;
  // Patterns of the calls that the look-up may lead to (the record it opens, a list read again).
  QStringList follows;
};

inline QString describe(const QQuickItem* item) {
  if (!item) return QStringLiteral("(nothing)");
  QStringList path;
  for (const QQuickItem* up = item; up && path.size() < 3; up = up->parentItem())
    path << QStringLiteral("%1 '%2'").arg(QString::fromLatin1(up->metaObject()->className()),
                                          up->objectName());
  return path.join(QStringLiteral(" < "));
}

inline void collect(QQuickItem* item, const std::function<bool(QQuickItem*)>& keep,
                    QList<QQuickItem*>& out) {
  if (keep(item)) out << item;
  for (QQuickItem* child : item->childItems()) collect(child, keep, out);
}

// Whether an input that takes text shows in the item's tree.
inline bool holdsInput(QQuickItem* item) {
  if (!item->isVisible()) return false;
  if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) return true;
  const QList<QQuickItem*> children = item->childItems();
  return std::any_of(children.cbegin(), children.cend(), holdsInput);
}

inline bool opened(const QPointer<QObject>& popup) {
  return popup && popup->property("visible").toBool();
}

// The window of the walk: the application as start-up leaves it, wide, over the demo server.
struct ScannerScreen : KeyboardWindow {
  explicit ScannerScreen(int width = 1280) : KeyboardWindow(width, Brightness::Light) {}

  AppRouter* router() const { return app->router(); }
  FakeWmsServer& server() { return client.server(); }

  QQuickItem* overlay() const {
    for (QQuickItem* child : window->contentItem()->childItems())
      if (child->inherits("QQuickOverlay")) return child;
    return nullptr;
  }
  // The shown popup of the overlay that `keep` accepts, or null.
  QObject* popupShown(const std::function<bool(QObject*, QQuickItem*)>& keep) const {
    QQuickItem* layer = overlay();
    if (!layer) return nullptr;
    for (QQuickItem* item : layer->childItems()) {
      QObject* popup = item->parent();
      if (popup && popup->inherits("QQuickPopup") && item->isVisible() && keep(popup, item))
        return popup;
    }
    return nullptr;
  }
  // The question shown: a dialog that takes no text.
  QObject* question() const {
    return popupShown([](QObject* popup, QQuickItem* item) {
      return popup->inherits("QQuickDialog") && popup->property("modal").toBool() &&
             !holdsInput(item);
    });
  }
  // The list of choices or menu shown.
  QObject* list() const {
    return popupShown([](QObject* popup, QQuickItem*) {
      return !popup->property("modal").toBool() && !popup->inherits("QQuickToolTip") &&
             !popup->property("makingWay").toBool();
    });
  }

  // The calls that reached the server since the log was cleared, decoded.
  QStringList calls() {
    QStringList out;
    for (const QString& call : server().callLog()) out << QUrl::fromPercentEncoding(call.toUtf8());
    return out;
  }
  // The calls but those the look-up `lookup` leads to, `follows` and a product's name, read for
  // whatever label shows its code at any time.
  QStringList otherCalls(const QRegularExpression& lookup = {}, const QStringList& follows = {}) {
    const QRegularExpression productName(QStringLiteral("^GET /app/v1/products\\?"));
    QStringList out;
    for (const QString& call : calls()) {
      if (!lookup.pattern().isEmpty() && lookup.match(call).hasMatch()) continue;
      const bool follow = productName.match(call).hasMatch() ||
                          std::any_of(follows.cbegin(), follows.cend(), [&](auto& f) {
                            return QRegularExpression(f).match(call).hasMatch();
                          });
      if (!follow) out << call;
    }
    return out;
  }

  // Opens the cycle counts (wide) and gives back their scan field once it has the keys, or null.
  QQuickItem* openCounts() {
    router()->go(QStringLiteral("/wms/count"));
    rest();
    QQuickItem* field = nullptr;
    (void)QTest::qWaitFor(
        [&] { return (field = shown(QStringLiteral("countScanWide"))) && field->hasActiveFocus(); },
        kWaitMs);
    return field && field->hasActiveFocus() ? field : nullptr;
  }

  // Tabs to the first control named `name` ("name*": whose name starts so) that is not a
  // request already decided; false when the round comes back without one.
  bool tabToOpener(const QString& name) const {
    const bool prefix = name.endsWith(QLatin1Char('*'));
    const QString stem = prefix ? name.chopped(1) : name;
    for (int i = 0; i < 120; ++i) {
      key(Qt::Key_Tab);
      QQuickItem* item = focused();
      if (!item || !(prefix ? item->objectName().startsWith(stem) : item->objectName() == stem))
        continue;
      const QVariant pending = item->property("pending");
      if (!pending.isValid() || pending.toBool()) return true;
    }
    return false;
  }

  // The item that hosts the page on top.
  QQuickItem* topPage() const {
    QList<QQuickItem*> hosts;
    collect(
        root(),
        [&](QQuickItem* i) {
          return isA(i, "PageHost") && i->property("entry").value<QObject*>() == router()->top();
        },
        hosts);
    return hosts.value(0);
  }

  // Slid in, answered and drawn.
  void rest() {
    (void)idle();
    (void)route_windows::waitForRest(*this, 250, 3000);
  }

  // Goes as the worker does: with the dashboard's tile that leads there. Tells when it cannot.
  QStringList tile(const QString& location) {
    router()->go(QStringLiteral("/"));
    rest();
    QList<QQuickItem*> tiles;
    collect(
        root(),
        [&](QQuickItem* i) {
          return i->objectName().startsWith(QLatin1String("entryTile")) &&
                 i->property("route").toString() == location && isShown(i, true);
        },
        tiles);
    if (!tiles.isEmpty()) click(tiles.first());
    if (!QTest::qWaitFor([&] { return router()->location() == location; }, kWaitMs)) {
      router()->go(location);
      rest();
      return {QStringLiteral("no dashboard tile leads to ") + location};
    }
    rest();
    return {};
  }

  // Closes what a click opened: a dialog, sheet, menu or list of choices with Esc, a page it
  // pushed with back; a page it left for another is gone to again.
  void closeWhatOpened(const QString& location, const QObject* page) {
    QQuickItem* overlay = nullptr;
    for (QQuickItem* child : window->contentItem()->childItems())
      if (child->inherits("QQuickOverlay")) overlay = child;
    const auto popupOpen = [&] {
      if (!overlay) return false;
      for (QQuickItem* item : overlay->childItems()) {
        QObject* popup = item->parent();
        if (popup && popup->inherits("QQuickPopup") && !popup->inherits("QQuickToolTip") &&
            item->isVisible())
          return true;
      }
      return false;
    };
    for (int i = 0; i < 4 && popupOpen(); ++i) {
      key(Qt::Key_Escape);
      rest();
    }
    for (int i = 0; i < 4 && router()->top() != page && !router()->top()->isClosed() &&
                    router()->location().startsWith(location);
         ++i) {
      key(Qt::Key_Escape);
      rest();
    }
    if (router()->location() != location || router()->top() != page) {
      router()->go(location);
      rest();
    }
  }

  // Scans `code` as a wedge scanner does (keys, then Enter, wherever the focus is) and tells
  // what went wrong: the code missed the page's scan field or its look-up, or reached the server
  // elsewhere.
  QStringList scan(const Stop& stop, const QString& code, const QString& after) {
    QStringList faults;
    const QString where = QStringLiteral("%1, after %2: ").arg(stop.name, after);
    QQuickItem* focus = focused();
    // What each scan field of the window shows before the scan.
    QList<QQuickItem*> fields;
    collect(
        root(), [](QQuickItem* i) { return isA(i, "ScanField"); }, fields);
    QHash<QQuickItem*, QString> before;
    for (QQuickItem* field : fields) before.insert(field, field->property("text").toString());
    server().clearCallLog();
    scanKeys(code);
    const QRegularExpression lookup(
        QString(stop.lookup).replace(QLatin1String("%1"), QRegularExpression::escape(code)));
    const auto lookedUp = [&] {
      const QStringList made = calls();
      return std::any_of(made.cbegin(), made.cend(),
                         [&](const QString& call) { return lookup.match(call).hasMatch(); });
    };
    if (!stop.lookup.isEmpty()) (void)QTest::qWaitFor(lookedUp, kWaitMs);
    rest();
    QTest::qWait(150);

    if (!stop.field.isEmpty()) {
      // A scan that opens a record leaves its field behind.
      QQuickItem* field = present(stop.field);
      if (!field) field = named(stop.field);
      if (!field)
        faults << where + QStringLiteral("no scan field %1").arg(stop.field);
      else if (field->property("submittedCode").toString() != code)
        faults << where + QStringLiteral(
                              "%1 was not scanned into %2 (it took '%3'; the keys "
                              "went to %4)")
                              .arg(code, stop.field, field->property("submittedCode").toString(),
                                   describe(focus));
    }
    if (!stop.lookup.isEmpty() && !lookedUp())
      faults << where + QStringLiteral("no look-up of %1").arg(code);
    for (const QString& call :
         otherCalls(stop.lookup.isEmpty() ? QRegularExpression() : lookup, stop.follows))
      faults << where + QStringLiteral("the server got %1").arg(call);
    // No field of a page that is not on screen took the code (the page's own field keeps it
    // when the scan opened a record above it).
    QQuickItem* page = topPage();
    QList<QQuickItem*> hidden;
    collect(
        root(),
        [&](QQuickItem* i) {
          const QString text = i->property("text").toString();
          return isA(i, "ScanField") && !(page && page->isAncestorOf(i)) &&
                 i->objectName() != stop.field && text.contains(code) && text != before.value(i);
        },
        hidden);
    for (QQuickItem* field : hidden)
      faults << where + QStringLiteral("%1 went into %2, not on screen").arg(code, describe(field));
    return faults;
  }

  // The controls of the page on top that a worker clicks: buttons, chips, tabs, switches and
  // choice boxes (not its text fields, where a click rightly puts the cursor), in the order
  // they stand.
  QList<QPointer<QQuickItem>> controls() const {
    QList<QQuickItem*> found;
    QQuickItem* page = topPage();
    if (!page) return {};
    collect(
        page,
        [&](QQuickItem* i) {
          if (!i->inherits("QQuickAbstractButton") && !i->inherits("QQuickComboBox")) return false;
          // The camera button leaves for the camera page, which the machine of the tests has
          // no camera for.
          if (i->objectName() == QLatin1String("scanFieldCamera")) return false;
          return isShown(i, true) && i->isEnabled();
        },
        found);
    QList<QPointer<QQuickItem>> out;
    for (QQuickItem* item : found) out << item;
    return out;
  }

  // A scan made while what a click opened over the page shows, when that is a question (a dialog
  // that takes no text) or a list of choices: it answers nothing and chooses nothing, the worker
  // is told that it was not used, and nothing reaches the server. Esc then closes that, and only
  // that.
  QStringList scanOverPage(const QString& where, const QString& code, const QString& location,
                           const QObject* page) {
    QString what = QStringLiteral("question");
    QPointer<QObject> popup = question();
    if (!popup) {
      popup = list();
      what = QStringLiteral("list");
    }
    if (!popup) return {};
    QStringList faults;
    app->snackBars()->clear();
    server().clearCallLog();
    scanKeys(code);
    rest();
    if (!opened(popup)) faults << where + QStringLiteral("the scan closed the ") + what;
    if (app->snackBars()->text() != S::of().scanNotUsed())
      faults << where + QStringLiteral(
                            "with a %1 open, the worker was not told that %2 was not "
                            "used (the snack bar says '%3')")
                            .arg(what, code, app->snackBars()->text());
    for (const QString& call : otherCalls())
      faults << where + QStringLiteral("with a %1 open, the server got %2").arg(what, call);
    if (!opened(popup)) return faults;
    key(Qt::Key_Escape);
    rest();
    if (opened(popup)) faults << where + QStringLiteral("Esc left the ") + what + " open";
    if (router()->top() != page || router()->location() != location)
      faults << where + QStringLiteral("Esc on the %1 left the page for %2")
                            .arg(what, router()->location());
    return faults;
  }

  // The walk of one page: a scan as it comes up and after a click into its scan field, then each
  // control clicked with the mouse and a scan after it (and first, where the click opened a
  // question or a list, a scan with that open).
  QStringList walk(const Stop& stop) {
    QStringList faults;
    int next = 0;
    const auto code = [&] { return stop.codes[next++ % stop.codes.size()]; };
    faults << scan(stop, code(), QStringLiteral("coming up"));
    if (QQuickItem* field = stop.field.isEmpty() ? nullptr : shown(stop.field)) {
      click(field);
      rest();
      faults << scan(stop, code(), QStringLiteral("a click into its scan field"));
    }
    const QString location = router()->location();
    const QObject* page = router()->top();
    // Found again before each click: a click that left the page (its back button) comes back to
    // the page made anew, whose controls are not those found before.
    for (int i = 0;; ++i) {
      const QList<QPointer<QQuickItem>> all = controls();
      if (i >= all.size()) break;
      const QPointer<QQuickItem> control = all.at(i);
      if (!control || !isShown(control, true) || !control->isEnabled()) continue;
      const QString what = describe(control);
      click(control);
      rest();
      faults << scanOverPage(QStringLiteral("%1, after a click on %2: ").arg(stop.name, what),
                             code(), location, page);
      closeWhatOpened(location, page);
      page = router()->top();
      faults << scan(stop, code(), QStringLiteral("a click on ") + what);
    }
    return faults;
  }
};

}  // namespace scanner_walk
