/*
 * Finds, clicks and types into the items of a demo application window, and waits for the window to
 * come to rest. Most lookups walk the item tree from the top of the scene through collect and
 * differ in how much of an item has to show. For shown it can be anywhere on screen, for inView
 * wholly inside the window, for present visible up its parent chain wherever it stands, and for
 * named it only needs the name. Clicks and typing go through the window's mouse and key events.
 */
#include "support/app/demo_app_window.h"

#include <QtQuickTest/quicktest.h>

#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_setup.h"
#include "core/widgets/snack_bar_queue.h"
#include "init.h"
#include "support/scan/wedge_scan.h"

namespace {

// Collects the items below `item` that `take` accepts (the first one only with `first`). With
// `shownOnly`, a hidden or transparent item's subtree is passed over: nothing in it shows.
void collect(QQuickItem* item, const std::function<bool(QQuickItem*)>& take,
             QList<QQuickItem*>& out, bool first, bool shownOnly = true) {
  // With first, nothing more is walked once a match is found.
  if (first && !out.isEmpty()) return;
  // An item with opacity 0 counts as hidden, and its children are skipped with it.
  if (shownOnly && (!item->isVisible() || item->opacity() == 0)) return;
  if (take(item)) {
    out << item;
    // A match found with first is not searched further for matches below it.
    if (first) return;
  }
  for (QQuickItem* child : item->childItems()) collect(child, take, out, first, shownOnly);
}

// Whether `item` and every item above it are visible and not transparent.
bool visibleUp(QQuickItem* item) {
  // One hidden or transparent ancestor anywhere up to the top hides the item.
  for (QQuickItem* up = item; up; up = up->parentItem())
    if (!up->isVisible() || up->opacity() == 0) return false;
  return true;
}

}  // namespace

// The queue's database sits in this window's own folder, and the call returns only once the outbox
// has been set up.
void DemoAppWindow::openOutbox(DemoClient& c) {
  OutboxOptions options;
  options.databasePath = outboxDir.filePath(QStringLiteral("outbox.sqlite"));
  awaitTask(initOutbox(c.registry(), std::move(options)));
}

void DemoAppWindow::registerStartupKeys(DemoClient& c) {
  // A key the registry already holds throws RegistryError and is left as registered.
  for (const StartupRegistration& key : app_init::applicationKeys(StartupEnvironment())) {
    try {
      key.registerKey(c.registry());
    } catch (const RegistryError&) {
      // The demo client's own key.
    }
  }
}

// Keys come first and the outbox opens next. Only after that does each key that has a
// makeForOutbox step run it.
void DemoAppWindow::prepareAsStartup(DemoClient& c) {
  registerStartupKeys(c);
  openOutbox(c);
  for (const StartupRegistration& key : app_init::applicationKeys(StartupEnvironment()))
    if (key.makeForOutbox) key.makeForOutbox(c.registry());
}

QQuickItem* DemoAppWindow::root() const {
  // Climbing past the content item lets lookups reach items outside it, such as pop-ups in the
  // window's overlay.
  QQuickItem* top = window->contentItem();
  while (top->parentItem()) top = top->parentItem();
  return top;
}

bool DemoAppWindow::isShown(QQuickItem* item, bool whole) const {
  if (!item || !visibleUp(item)) return false;
  // Its own box: a text field's bounding rectangle is its text's, empty while it is.
  const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  const QRectF frame(0, 0, window->width(), window->height());
  // With whole, the box must lie inside the window; otherwise any overlap counts. For example, a
  // 100-tall item at y 750 in an 800-tall window spans 750 to 850, so it is shown but not wholly.
  return whole ? frame.contains(box) : frame.intersects(box);
}

QQuickItem* DemoAppWindow::shown(const QString& name) const {
  QList<QQuickItem*> found;
  collect(
      root(), [&](QQuickItem* i) { return i->objectName() == name && isShown(i); }, found, true);
  // value(0) gives null when nothing matched.
  return found.value(0);
}

QList<QQuickItem*> DemoAppWindow::allShown(const QString& name) const {
  QList<QQuickItem*> found;
  collect(
      root(), [&](QQuickItem* i) { return i->objectName() == name && isShown(i); }, found, false);
  return found;
}

QQuickItem* DemoAppWindow::inView(const QString& name) const {
  QList<QQuickItem*> found;
  collect(
      root(), [&](QQuickItem* i) { return i->objectName() == name && isShown(i, true); }, found,
      true);
  return found.value(0);
}

QQuickItem* DemoAppWindow::present(const QString& name) const {
  QList<QQuickItem*> found;
  collect(
      root(), [&](QQuickItem* i) { return i->objectName() == name && visibleUp(i); }, found, true);
  return found.value(0);
}

QList<QQuickItem*> DemoAppWindow::allPresent(const QString& name) const {
  QList<QQuickItem*> found;
  collect(
      root(), [&](QQuickItem* i) { return i->objectName() == name && visibleUp(i); }, found, false);
  return found;
}

QQuickItem* DemoAppWindow::named(const QString& name) const {
  QList<QQuickItem*> found;
  collect(
      root(), [&](QQuickItem* i) { return i->objectName() == name; }, found, true, false);
  return found.value(0);
}

QQuickItem* DemoAppWindow::shownText(const QString& text) const {
  QList<QQuickItem*> found;
  // Any item whose text property equals the text matches, not only Text items.
  collect(
      root(), [&](QQuickItem* i) { return i->property("text").toString() == text && isShown(i); },
      found, true);
  return found.value(0);
}

QStringList DemoAppWindow::texts() const {
  QStringList out;
  const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    // A hidden item and its subtree give no text; unlike collect, opacity is not checked here.
    if (!item->isVisible()) return;
    for (const char* property : {"text", "placeholderText", "title"}) {
      const QVariant v = item->property(property);
      // Only values of type QString are taken, so an item without the property adds nothing.
      if (v.metaType().id() == QMetaType::QString) out << v.toString();
    }
    for (QQuickItem* child : item->childItems()) walk(child);
  };
  walk(root());
  return out;
}

// Brings the server back with no faults, holds back the answers for path and drains the outbox. It
// then waits up to kWaitMs for a new GET of path. It returns false if the drain fails or no new
// read arrives in time.
bool DemoAppWindow::sendQueueHoldingRead(const QString& path) {
  client.server().clearFaults();
  client.server().setReachable(true);
  holdAnswers(path);
  const int reads = calls(QStringLiteral("GET"), path);
  if (!awaitTask(client.registry().get<OutboxService>().drain())) return false;
  return QTest::qWaitFor([&] { return calls(QStringLiteral("GET"), path) > reads; }, kWaitMs);
}

QQuickItem* DemoAppWindow::reveal(const QString& name) {
  // Scrolled by the sizes the worker sees, not by those of a layout's first pass.
  QQuickTest::qWaitForPolish(window, kWaitMs);
  QQuickItem* item = present(name);
  for (QQuickItem* up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
    if (!up->inherits("QQuickFlickable")) continue;
    const QQuickItem* content = up->property("contentItem").value<QQuickItem*>();
    // The item's centre is taken in the content's coordinates and placed in the middle of the
    // view, clamped to the scrollable range. For example, a centre of 900 in a 400-tall view over
    // 1200 of content gives 900 − 200 = 700, inside 0 to 800.
    const qreal middle = item->mapRectToItem(content, item->boundingRect()).center().y();
    const qreal end = qMax<qreal>(0, content->height() - up->height());
    up->setProperty("contentY", qBound<qreal>(0, middle - up->height() / 2, end));
    // Only the nearest flickable above the item is scrolled.
    break;
  }
  // Null when the item is absent or, after scrolling, still not on screen.
  return item ? shown(name) : nullptr;
}

bool DemoAppWindow::clickShown(const QString& name, bool whole) {
  QQuickItem* item = nullptr;
  const auto find = [&] { return whole ? inView(name) : shown(name); };
  // The item is looked up again after the window goes idle, since idling may have moved or
  // replaced it.
  if (!QTest::qWaitFor([&] { return (item = find()) && item->isEnabled(); }, kWaitMs)) return false;
  if (!idle() || !(item = find())) return false;
  click(item);
  return true;
}

void DemoAppWindow::typeKeys(const QString& text, bool enter) const {
  typeAsPerson(window, text, enter);
}

void DemoAppWindow::scanKeys(const QString& code) const {
  wedgeScan(window, code);
}

void DemoAppWindow::type(QQuickItem* field, const QString& text, bool enter) const {
  field->forceActiveFocus();
  // Selecting all and deleting it first makes the typed text replace whatever the field held.
  QMetaObject::invokeMethod(field, "selectAll");
  QTest::keyClick(window, Qt::Key_Backspace);
  typeKeys(text, enter);
}

bool DemoAppWindow::typeInto(const QString& name, const QString& text, bool enter) {
  QQuickItem* field = present(name);
  if (!field) return false;
  type(field, text, enter);
  return true;
}

void DemoAppWindow::edit(QQuickItem* field, const QString& text) {
  // Setting the text and emitting textEdited by hand runs the handlers for user edits without any
  // key events.
  field->setProperty("text", text);
  QMetaObject::invokeMethod(field, "textEdited");
}

bool DemoAppWindow::settled(const QStringList& busy) {
  const bool quiet = QTest::qWaitFor(
      [&] {
        for (const QString& name : busy)
          if (shown(name)) return false;
        return true;
      },
      kWaitMs);
  // Fails when a busy item still shows after kWaitMs or the window does not go idle.
  if (!quiet || !idle()) return false;
  // An answer kept back never arrives by itself.
  if (client.server().heldCount() > 0) {
    qWarning("settled: answers are still held back (releaseAnswers)");
    return false;
  }
  // Every answer on its way has arrived, so that none arrives after the window has gone.
  return QTest::qWaitFor([this] { return client.callsInFlight() == 0; }, kWaitMs);
}

QString DemoAppWindow::snack() const {
  return app->snackBars()->text();
}

bool DemoAppWindow::snackShows(const QString& text) const {
  // Waits up to kWaitMs for the current snack bar text to equal text.
  return QTest::qWaitFor([&] { return snack() == text; }, kWaitMs);
}
