/*
 * The router turns locations into page entries on a root stack and on one stack per shell branch.
 * A go resolves the location through the redirect rule, matches it in the route table, and either
 * makes the route chain the root's pages or puts the shell alone on the root and the chain on one
 * branch's stack, keeping entries whose keys still match. A push resolves the same way, stacks one
 * entry with a counter-suffixed key, and waits for that entry's finished signal through a relay.
 * Every stack or branch change reaches checkTop, which emits topChanged only when a tracked top
 * differs from last time.
 */
#include "app_router/app_router.h"

#include <QSet>

#include <qcoro/qcorosignal.h>

#include "core/async/co_guard.h"
#include "core/layout/breakpoints.h"

namespace {
// Carries a pushed page's result to the caller. The resumption is queued, so it must not hang
// on the page entry, which may be gone by then.
class PushResultRelay : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
 Q_SIGNALS:
  // Re-emitted from the entry's finished signal; the waiting coroutine listens to this
  // router-owned object, never to the entry itself.
  void relayed(const QVariant& result);
};
}  // namespace

AppRouter::AppRouter(Options options, QObject* parent)
    : PageNavigator(parent), options_(std::move(options)), root_(new PageStack(this)) {
  // Each branch stack is made before the loops below connect to it; all stacks are children of the
  // router.
  for (auto& b : branches_) b = new PageStack(this);
  connect(root_, &PageStack::pagesChanged, this, &AppRouter::checkTop);
  for (PageStack* b : branches_) connect(b, &PageStack::pagesChanged, this, &AppRouter::checkTop);
  // Switching branch changes topStack without any stack's pages changing, so it must recheck the
  // top as well.
  connect(this, &AppRouter::currentBranchChanged, this, &AppRouter::checkTop);
  if (!options_.redirect) {
    auto hasLogin = options_.hasLogin;
    // hasLogin is copied into the lambda, so the rule does not depend on options_; an unset
    // hasLogin counts as signed out.
    options_.redirect = [hasLogin](const QString& location) {
      return guard(hasLogin && hasLogin(), location);
    };
  }
  // The first navigation runs inside the constructor, so the redirect rule and the route table
  // must already be usable here.
  go(options_.initialLocation);
}

AppRouter::~AppRouter() = default;

std::optional<QString> AppRouter::guard(bool signedIn, const QString& location) {
  const bool atLogin = splitLocation(location).path == QLatin1String("/login");
  // Example: signed out at "/scan" gives "/login"; signed out at "/login" gives nothing, which
  // ends resolve's loop.
  if (signedIn && atLogin) return QStringLiteral("/");
  if (!signedIn && !atLogin) return QStringLiteral("/login");
  return std::nullopt;
}

AppRouter::Resolved AppRouter::resolve(const QString& location) const {
  Resolved r{location, true, 0};
  // Follows the rule until it returns nothing. With the limit 5, five redirects are followed; when
  // a sixth is asked for, redirects is already 5, so ok turns false and the fifth target is kept.
  // A rule that keeps sending a location to itself ends the same way.
  while (const std::optional<QString> next = options_.redirect(r.location)) {
    if (r.redirects >= options_.redirectLimit) {
      r.ok = false;
      return r;
    }
    ++r.redirects;
    r.location = *next;
  }
  return r;
}

PageEntry* AppRouter::makeEntry(PageEntry::Params params) {
  return new PageEntry(this, std::move(params));
}

PageEntry* AppRouter::makeNotFoundEntry(const QString& location, bool pushed) {
  PageEntry::Params p;
  p.kind = PageEntry::Kind::NotFound;
  p.key = pushed ? QStringLiteral("notFound#%1").arg(++pushCounter_) : QStringLiteral("notFound");
  p.location = location;
  p.pushed = pushed;
  return makeEntry(std::move(p));
}

PageEntry* AppRouter::makeRouteEntry(const RouteMatch& level, const MatchResult& match,
                                     const QString& location, const QVariant& extra, bool pushed) {
  const RouteTable& table = RouteTable::instance();
  const RouteDef& def = table.route(level.route);
  PageEntry::Params p;
  p.route = level.route;
  p.shows = level.route;
  // A route with a fallback shows another route when the extra is not usable. Its own binding
  // decides when it has acceptsExtra; otherwise any valid, non-null extra passes. The entry keeps
  // the matched route, but shows and its binding come from the fallback.
  if (def.extraFallback >= 0) {
    const PageBinding* own = options_.bindings->find(def.name);
    const bool usable =
        own && own->acceptsExtra ? own->acceptsExtra(extra) : (extra.isValid() && !extra.isNull());
    if (!usable) p.shows = def.extraFallback;
  }
  // The key is the matched part of the location, which chainEntries compares when reusing. A
  // pushed entry gets "#n" from a counter that only grows, so "/a" pushed twice gives "/a#1" and
  // "/a#2" and never matches for reuse.
  p.key = level.matchedLocation;
  if (pushed) p.key += QStringLiteral("#%1").arg(++pushCounter_);
  p.location = location;
  p.pathParameters = match.pathParameters;
  p.extra = extra;
  p.pushed = pushed;
  p.binding = options_.bindings->find(table.route(p.shows).name);
  return makeEntry(std::move(p));
}

QList<PageEntry*> AppRouter::chainEntries(const MatchResult& match, int from,
                                          const QString& location, const QVariant& extra,
                                          const QList<PageEntry*>& existing) {
  QList<PageEntry*> out;
  bool reusing = true;
  for (int i = from; i < match.chain.size(); ++i) {
    const RouteMatch& level = match.chain[i];
    const bool leaf = i == match.chain.size() - 1;
    // Only the leaf carries the full location, with its query; the levels above it carry their own
    // matched part.
    const QString levelLocation = leaf ? location : level.matchedLocation;
    const int at = i - from;
    // An entry is kept only when it is an unpushed route entry at the same position with the same
    // matched location; it keeps its holder and only its location is updated. After the first
    // mismatch every deeper level is made anew.
    if (reusing && at < existing.size() && existing[at]->kind() == PageEntry::Kind::Route &&
        !existing[at]->pushed() && existing[at]->key() == level.matchedLocation) {
      existing[at]->setLocation(levelLocation);
      out.push_back(existing[at]);
      continue;
    }
    reusing = false;
    out.push_back(makeRouteEntry(level, match, levelLocation, extra, false));
  }
  return out;
}

void AppRouter::go(const QString& location, const QVariant& extra) {
  // The pages that exist now: one of them that this navigation brings back to the top is shown
  // again, not made anew.
  PageEntry* shownBefore = top();
  // The set is taken before the navigation, so the check below can tell an entry that existed
  // before from one made now.
  QSet<PageEntry*> existing(root_->pages().cbegin(), root_->pages().cend());
  for (PageStack* branch : branches_)
    existing.unite(QSet<PageEntry*>(branch->pages().cbegin(), branch->pages().cend()));
  const Resolved r = resolve(location);
  // A location that redirects too often shows the not-found page for the last location reached.
  if (!r.ok)
    setRoot({makeNotFoundEntry(r.location, false)});
  else
    apply(r.location, extra);
  // shownAgain goes only to an entry that existed before, is now on top and was not on top before;
  // a fresh entry, or one that stayed on top, gets nothing.
  if (PageEntry* shown = top(); shown && shown != shownBefore && existing.contains(shown))
    shown->shownAgain();
  const QString now = this->location();
  // Only a real change emits; push and pop also update lastLocation_, so this compares with
  // whatever was emitted last.
  if (now != lastLocation_) {
    lastLocation_ = now;
    Q_EMIT locationChanged();
  }
}

void AppRouter::apply(const QString& location, const QVariant& extra) {
  const SplitLocation split = splitLocation(location);
  // An invalid location skips matching and falls to the not-found page.
  const std::optional<MatchResult> match =
      split.valid ? RouteTable::instance().match(split.path) : std::nullopt;
  if (!match) {
    setRoot({makeNotFoundEntry(location, false)});
    return;
  }
  // The chain's first route decides the branch; a negative branch means a page outside the shell,
  // and the whole chain becomes the root's pages.
  const int branch = RouteTable::instance().route(match->chain.first().route).branch;
  if (branch < 0) {
    setRoot(chainEntries(*match, 0, location, extra, root_->pages()));
    return;
  }
  // An existing shell entry is kept so its state survives; setRoot({shell}) then drops any pages
  // pushed above it on the root.
  PageEntry* shell = shellShown() ? root_->pages().first() : nullptr;
  if (!shell) {
    PageEntry::Params p;
    p.kind = PageEntry::Kind::Shell;
    p.key = QStringLiteral("shell");
    p.location = location;
    shell = makeEntry(std::move(p));
  }
  setRoot({shell});
  PageStack* stack = branches_[branch];
  // Only this branch's stack changes, reusing its own earlier entries; the other branches keep
  // their pages.
  stack->setPages(chainEntries(*match, 0, location, extra, stack->pages()));
  // Marked visited before setCurrentBranch, whose signal also notifies visitedBranches.
  visited_[branch] = true;
  setCurrentBranch(branch);
  setShellLocation(location);
}

void AppRouter::setRoot(const QList<PageEntry*>& pages) {
  const bool shellWasShown = shellShown();
  // Branches are cleared only when the shell leaves the root; a go that keeps the shell keeps
  // every branch stack.
  const bool shellStays = !pages.isEmpty() && pages.first()->kind() == PageEntry::Kind::Shell;
  // The shell's branches go before the shell: their pages are shown inside it.
  if (shellWasShown && !shellStays) resetBranches();
  root_->setPages(pages);
}

void AppRouter::resetBranches() {
  for (PageStack* b : branches_) b->setPages({});
  visited_ = {};
  setShellLocation(QString());
  // The next shell starts on branch 0 with no shell location.
  setCurrentBranch(0);
}

void AppRouter::setShellLocation(const QString& location) {
  if (location == shellLocation_) return;
  shellLocation_ = location;
  Q_EMIT shellLocationChanged();
}

void AppRouter::setCurrentBranch(int branch) {
  // Emitted even when the index stays: the visited branches may have changed.
  currentBranch_ = branch;
  Q_EMIT currentBranchChanged();
}

bool AppRouter::shellShown() const {
  return !root_->pages().isEmpty() && root_->pages().first()->kind() == PageEntry::Kind::Shell;
}

PageStack* AppRouter::topStack() const {
  // A branch is the top only while the shell is the root's single page; once anything is pushed on
  // the root, the root is the top.
  if (root_->depth() == 1 && shellShown()) return branches_[currentBranch_];
  return root_;
}

PageEntry* AppRouter::top() const {
  return topStack()->top();
}

void AppRouter::checkTop() {
  const PageEntry* now = top();
  const PageEntry* rootNow = root_->top();
  // Either top changing emits. Entries recheck onTop from this signal, and the shell counts as on
  // top through the root's top.
  if (now == lastTop_ && rootNow == lastRootTop_) return;
  lastTop_ = now;
  lastRootTop_ = rootNow;
  Q_EMIT topChanged();
}

PageStack* AppRouter::branchStack(int branch) const {
  // A negative or too large index gives null and reads nothing from the array.
  if (branch < 0 || branch >= int(branches_.size())) return nullptr;
  return branches_[branch];
}

QVariantList AppRouter::visitedBranches() const {
  QVariantList out;
  for (bool v : visited_) out.push_back(v);
  return out;
}

QString AppRouter::location() const {
  const PageEntry* t = top();
  return t ? t->location() : QString();
}

QCoro::Task<QVariant> AppRouter::pushForResult(QString location, QVariant extra) {
  const Resolved r = resolve(location);
  // Any followed redirect turns the push into a go of the original location, which resolves again.
  // A failed resolution (too many redirects) is not turned into a go; it is pushed as a not-found
  // entry.
  if (r.ok && r.redirects > 0) {
    // The rule sends the user elsewhere: that is a "go", and the push has no result.
    go(location, extra);
    co_return QVariant();
  }
  PageEntry* entry = nullptr;
  const SplitLocation split = splitLocation(r.location);
  const std::optional<MatchResult> match =
      r.ok && split.valid ? RouteTable::instance().match(split.path) : std::nullopt;
  PageStack* target = root_;
  if (!match) {
    entry = makeNotFoundEntry(r.location, true);
  } else {
    const RouteMatch& leaf = match->chain.last();
    const int branch = RouteTable::instance().route(match->chain.first().route).branch;
    // Within the branch that is shown, the page stacks on the branch's own navigator; any
    // other page goes above everything on the root navigator.
    if (branch >= 0 && branch == currentBranch_ && topStack() == branches_[branch])
      target = branches_[branch];
    // Only the leaf route is pushed, never the chain above it.
    entry = makeRouteEntry(leaf, *match, r.location, extra, true);
  }
  co_return co_await pushAndAwait(target, entry);
}

QCoro::Task<QVariant> AppRouter::pushPage(QUrl document, QVariant extra) {
  PageEntry::Params p;
  p.kind = PageEntry::Kind::Page;
  p.key = QStringLiteral("page#%1").arg(++pushCounter_);
  // The entry takes the current location, so the shown location stays the same while it is on top.
  p.location = location();
  p.extra = std::move(extra);
  p.pushed = true;
  // A page without a route may still have a binding, under its document's name.
  if (options_.bindings)
    p.binding = options_.bindings->find(document.fileName().section(QLatin1Char('.'), 0, 0));
  p.document = std::move(document);
  co_return co_await pushAndAwait(root_, makeEntry(std::move(p)));
}

QCoro::Task<QVariant> AppRouter::pushAndAwait(PageStack* target, PageEntry* entry) {
  // The guard is tested after resuming; when it reads false, the coroutine returns null and
  // touches nothing of the router.
  CoGuard guard(this);
  target->push(entry);
  lastLocation_ = this->location();
  // Emitted on every push, even when the location stays the same, as it does for a page pushed by
  // its document.
  Q_EMIT locationChanged();

  // The relay is a child of the router; the entry's connection to it ends when the entry is
  // deleted, as with any Qt sender.
  auto* relay = new PushResultRelay(this);
  connect(entry, &PageEntry::finished, relay, &PushResultRelay::relayed);
  const QVariant result = co_await qCoro(relay, &PushResultRelay::relayed);
  if (!guard) co_return QVariant();
  relay->deleteLater();
  co_return result;
}

QCoro::QmlTask AppRouter::push(const QString& location, const QVariant& extra) {
  return pushForResult(location, extra);
}

bool AppRouter::maybePop(const QVariant& result) {
  PageStack* stack = topStack();
  // Pops only the topmost stack, and never its last page.
  if (stack->depth() <= 1) return false;
  const bool wasPushed = stack->top()->pushed();
  stack->pop(result);
  // Popping a branch page that came from the route chain moves the shell location to the path now
  // on top; popping a pushed page leaves it.
  if (stack != root_ && !wasPushed) setShellLocation(stack->top()->path());
  lastLocation_ = location();
  Q_EMIT locationChanged();
  return true;
}

void AppRouter::refresh() {
  const QString current = location();
  // Navigates only when the rule would send the current location elsewhere; this go carries no
  // extra.
  if (options_.redirect(current)) go(current);
}

bool AppRouter::animates(PageEntry* entry, qreal windowWidth) {
  // Example: a null entry, or a framed page on a narrow window, gives true.
  return !(entry && entry->framedByWmsShell() && Breakpoints::isWide(windowWidth));
}

#include "app_router.moc"
