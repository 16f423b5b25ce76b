/*
 * A page entry is one page on a router stack. It derives its document, names and parameters from
 * its params and the route table, and makes or borrows its state holder the first time holder() is
 * called. It follows the router's topChanged to know whether it is on top, and counts postings
 * only while it is. Closing marks it closed, closes the holder and emits finished with the result;
 * the entry deletes itself once no view is attached, with views pairing attachView and detachView.
 */
#include "app_router/page_entry.h"

#include <QUrlQuery>
#include <utility>

#include "app_router/app_router.h"
#include "app_router/queue_watch.h"
#include "core/errors/describe_failure.h"
#include "core/navigation/app_urls.h"

PageEntry::PageEntry(AppRouter* router, Params params)
    : PageHandle(router), p_(std::move(params)), router_(router) {
  // The id comes from the "id" path parameter or from the extra, as the route says; any other
  // source leaves it unset.
  if (const RouteDef* r = route()) {
    if (r->id == IdSource::PathId)
      id_ = parseRouteId(p_.pathParameters.value(QStringLiteral("id")));
    if (r->id == IdSource::Extra) id_ = routeIdFromExtra(p_.extra);
  }
  // Without a router, onTop and finish always give false.
  if (router) {
    connect(this, &PageEntry::messageRaised, router, &AppRouter::messageRaised);
    connect(router, &AppRouter::topChanged, this, &PageEntry::onTopChanged);
  }
  connect(&PostingNotice::instance(), &PostingNotice::began, this, &PageEntry::postingBegan);
  connect(&PostingNotice::instance(), &PostingNotice::ended, this, &PageEntry::postingEnded);
}

PageEntry::~PageEntry() {
  // Destroy the holder while the entry is still whole: the holder may refer to it.
  ownedHolder_.reset();
}

QString PageEntry::name() const {
  switch (p_.kind) {
    case Kind::Shell:
      return QStringLiteral("shell");
    case Kind::NotFound:
      return QStringLiteral("notFound");
    case Kind::Page:
      // Same rule as the router's binding lookup: the file name before its first dot.
      return p_.document.fileName().section(QLatin1Char('.'), 0, 0);
    case Kind::Route:
      break;
  }
  return RouteTable::instance().route(p_.route).name;
}

QString PageEntry::shows() const {
  // For a route whose extra fell back, this is the fallback's name, not the matched route's.
  if (p_.kind != Kind::Route) return name();
  return RouteTable::instance().route(p_.shows).name;
}

const RouteDef* PageEntry::route() const {
  return p_.kind == Kind::Route ? &RouteTable::instance().route(p_.route) : nullptr;
}

QString PageEntry::path() const {
  return splitLocation(p_.location).path;
}

QString PageEntry::parentLocation() const {
  const RouteDef* r = route();
  if (!r || r->parent < 0) return {};
  // The path less the segments the route's own pattern matched.
  const qsizetype own = r->pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts).size();
  QStringList segments = path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (segments.size() < own) return {};
  segments.resize(segments.size() - own);
  return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

QVariantMap PageEntry::pathParameters() const {
  QVariantMap out;
  for (auto it = p_.pathParameters.cbegin(); it != p_.pathParameters.cend(); ++it)
    out.insert(it.key(), it.value());
  return out;
}

QVariantMap PageEntry::queryParameters() const {
  QVariantMap out;
  const QUrlQuery query(splitLocation(p_.location).query);
  // A repeated query key keeps its last value, since insert replaces.
  for (const auto& [k, v] : query.queryItems(QUrl::FullyDecoded)) out.insert(k, v);
  return out;
}

QUrl PageEntry::page() const {
  switch (p_.kind) {
    case Kind::Shell:
      return AppUrls::url(AppUrls::HomeShell);
    case Kind::NotFound:
      return AppUrls::url(AppUrls::NotFoundPage);
    case Kind::Page:
      return p_.document;
    case Kind::Route:
      break;
  }
  // Same test as isPlaceholder: a route without a valid bound page shows the placeholder.
  return p_.binding && p_.binding->page.isValid() ? p_.binding->page
                                                  : AppUrls::url(AppUrls::PlaceholderPage);
}

bool PageEntry::isPlaceholder() const {
  return p_.kind == Kind::Route && !(p_.binding && p_.binding->page.isValid());
}

bool PageEntry::framedByWmsShell() const {
  const RouteDef* r = route();
  return r && r->frame == PageFrame::WmsPage;
}

AppRouter* PageEntry::router() const {
  return router_.data();
}

bool PageEntry::onTop() const {
  if (closed_ || !router_) return false;
  if (router_->top() == this) return true;
  // The shell also counts as on top while it is the root's top, even though a branch page is the
  // overall top.
  return p_.kind == Kind::Shell && router_->rootStack()->top() == this;
}

bool PageEntry::finish(const QVariant& result) {
  // Only the top entry may finish; maybePop still gives false when this is its stack's last page.
  if (closed_ || !router_ || router_->top() != this) return false;
  return router_->maybePop(result);
}

QObject* PageEntry::holder() {
  // Once a holder exists, later calls return it at once; a failed make is tried again on the next
  // call.
  if (ownedHolder_) return ownedHolder_.get();
  if (sharedHolder_) return sharedHolder_.data();
  if (closed_ || !p_.binding) return nullptr;
  if (p_.kind == Kind::Page) {
    // A page without a route: its binding's holder, started by the page.
    if (!p_.binding->makeHolder || !makeHolder()) return nullptr;
    return ownedHolder_.get();
  }
  if (p_.kind != Kind::Route) return nullptr;
  // A binding that makes a holder always gets one; the route's holder kind only says how it is
  // started (loaded or opened at once, or left to the page).
  const RouteDef& shown = RouteTable::instance().route(p_.shows);
  // Without makeHolder, a holder is borrowed only for the Shared kind; otherwise the result is
  // null.
  if (!p_.binding->makeHolder) {
    if (shown.holder == HolderKind::Shared && p_.binding->sharedHolder)
      sharedHolder_ = p_.binding->sharedHolder();
    if (auto* shared = qobject_cast<StateHolder*>(sharedHolder_.data())) {
      connect(shared, &StateHolder::messageRaised, this, &PageEntry::messageRaised);
    }
    return sharedHolder_.data();
  }
  if (!makeHolder()) return nullptr;
  // Only Loaded and OpenById holders are started here; the others are left to the page.
  const bool starts = shown.holder == HolderKind::Loaded || shown.holder == HolderKind::OpenById;
  if (starts && p_.binding->startHolder) p_.binding->startHolder(*ownedHolder_, *this);
  return ownedHolder_.get();
}

void PageEntry::shownAgain() {
  if (closed_ || p_.kind != Kind::Route || !ownedHolder_ || !p_.binding || !p_.binding->startHolder)
    return;
  // Restarts only a holder showing a load failure, so a page brought back after a failed load
  // tries again; Made holders are never restarted.
  if (!ownedHolder_->showsLoadFailure()) return;
  if (RouteTable::instance().route(p_.shows).holder == HolderKind::Made) return;
  p_.binding->startHolder(*ownedHolder_, *this);
}

bool PageEntry::makeHolder() {
  // QML reads the holder: nothing the binding throws may cross into it. A page whose holder
  // cannot be made shows without one.
  try {
    ownedHolder_ = p_.binding->makeHolder(*this);
  } catch (...) {
    reportUnexpectedFailure(std::current_exception(),
                            QStringLiteral("Making the holder of page %1").arg(name()));
    ownedHolder_.reset();
  }
  if (!ownedHolder_) return false;
  // Holder messages go out through the entry's messageRaised, which the constructor passes on to
  // the router.
  connect(ownedHolder_.get(), &StateHolder::messageRaised, this, &PageEntry::messageRaised);
  // A holder that follows the offline queue counts what waits only while its page is shown.
  for (QueueWatch* watch : ownedHolder_->findChildren<QueueWatch*>()) watch->countWhileShown(*this);
  return true;
}

void PageEntry::postingBegan(quint64 id) {
  // Postings are counted only while the entry is on top; postingChanged fires on the first,
  // postingSent on each.
  if (closed_ || !router_ || router_->top() != this) return;
  postings_.insert(id);
  if (postings_.size() == 1) Q_EMIT postingChanged();
  Q_EMIT postingSent();
}

void PageEntry::postingEnded(quint64 id) {
  // Ends are taken even when the entry is not on top; an unknown id changes nothing.
  if (postings_.remove(id) && postings_.isEmpty()) Q_EMIT postingChanged();
}

void PageEntry::setLocation(const QString& location) {
  if (location == p_.location) return;
  p_.location = location;
  Q_EMIT locationChanged();
}

void PageEntry::close(const QVariant& result) {
  if (closed_) return;
  // closed_ is set first, so holder(), onTop and finish already refuse during the signals below.
  closed_ = true;
  // A closed holder publishes nothing; it goes with the entry.
  if (ownedHolder_) ownedHolder_->close();
  if (sharedHolder_) disconnect(sharedHolder_, nullptr, this, nullptr);
  sharedHolder_.clear();
  if (!postings_.isEmpty()) {
    postings_.clear();
    Q_EMIT postingChanged();
  }
  Q_EMIT closedChanged();
  // finished carries the result to the router's relay, which resumes the push waiting on this
  // entry.
  Q_EMIT finished(result);
  // Deletion waits until every attached view has detached.
  deleteWhenUnused();
}

void PageEntry::attachView() {
  ++views_;
}

void PageEntry::detachView() {
  // A detach without a matching attach never drives the count below zero.
  if (views_ > 0) --views_;
  deleteWhenUnused();
}

void PageEntry::deleteWhenUnused() {
  if (closed_ && views_ == 0) deleteLater();
}
