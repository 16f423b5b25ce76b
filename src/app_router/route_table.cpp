/*
 * Builds the app's fixed route tree once and matches locations against it. It also has helpers
 * that turn path text or an extra argument into a page identifier and split a location into path
 * and query. Routes live in an index-addressed list where each child names its parent's index, so
 * a parent must be added before its children. Matching walks down from the roots segment by
 * segment and backtracks when a branch fails.
 */
#include "app_router/route_table.h"

#include <QUrl>
#include <limits>
#include <utility>

// Built on the first call and never changed after; C++ makes the initialisation of a
// function-local static thread-safe.
const RouteTable& RouteTable::instance() {
  static const RouteTable table;
  return table;
}

// A child that gives no branch takes its parent's, which must already be in routes_. The returned
// index is what later children pass as parent; for example "outbound" under wms gets branch 2.
int RouteTable::add(RouteDef def) {
  if (def.parent >= 0 && def.branch < 0) def.branch = routes_[def.parent].branch;
  routes_.push_back(std::move(def));
  return int(routes_.size()) - 1;
}

// A field left out keeps RouteDef's default: no parent, the parent's branch (or the root
// navigator), a standard frame, no state holder, no identifier, no fallback.
RouteTable::RouteTable() {
  using F = PageFrame;
  using H = HolderKind;
  using I = IdSource;
  // Pages of the root navigator, shown above the shell.
  add({.name = "scan", .pattern = "/scan"});
  add({.name = "login", .pattern = "/login", .holder = H::Made});
  const int profile =
      add({.name = "profile", .pattern = "/profile", .frame = F::WmsPage, .holder = H::Loaded});
  // The pattern is relative to its parent, so this page's location is "/profile/mfa".
  add({.name = "mfa",
       .pattern = "mfa",
       .parent = profile,
       .frame = F::WmsPage,
       .holder = H::Loaded});
  add({.name = "notifications",
       .pattern = "/notifications",
       .frame = F::WmsPage,
       .holder = H::Shared});

  // The shell's three branches, each with its own navigator.
  add({.name = "home", .pattern = "/", .branch = 0, .holder = H::Loaded});
  const int approval =
      add({.name = "approval", .pattern = "/approval", .branch = 1, .holder = H::Loaded});
  // Without the approval record the detail cannot show anything: the list is shown instead.
  add({.name = "approvalDetail",
       .pattern = "detail/:id",
       .parent = approval,
       .id = I::PathId,
       .extraFallback = approval});

  // Its children have relative patterns: "/wms/wave/detail/42" matches wms, then wave, then
  // waveDetail, with id "42".
  const int wms = add({.name = "wms", .pattern = "/wms", .branch = 2, .holder = H::Loaded});
  add({.name = "outbound", .pattern = "outbound", .parent = wms, .holder = H::Loaded});
  const int wave = add({.name = "wave", .pattern = "wave", .parent = wms, .holder = H::Loaded});
  add({.name = "waveDetail",
       .pattern = "detail/:id",
       .parent = wave,
       .holder = H::Made,
       .id = I::PathId});
  add({.name = "cycleCount", .pattern = "count", .parent = wms, .holder = H::Made});
  add({.name = "tasks", .pattern = "tasks", .parent = wms, .holder = H::Loaded});
  const int rma = add({.name = "rma", .pattern = "rma", .parent = wms, .holder = H::Loaded});
  // Without the return's id there is nothing to fetch: the list is shown instead.
  add({.name = "rmaDetail",
       .pattern = "detail",
       .parent = rma,
       .holder = H::OpenById,
       .id = I::Extra,
       .extraFallback = rma});
  const int loading =
      add({.name = "loading", .pattern = "loading", .parent = wms, .holder = H::Loaded});
  add({.name = "loadingCreate", .pattern = "new", .parent = loading, .holder = H::Made});
  add({.name = "loadingDetail",
       .pattern = "detail/:id",
       .parent = loading,
       .holder = H::Made,
       .id = I::PathId});
  add({.name = "consumable", .pattern = "consumable", .parent = wms, .holder = H::Made});
  add({.name = "serial", .pattern = "serial", .parent = wms, .holder = H::Made});
  const int asn = add({.name = "asn", .pattern = "asn", .parent = wms, .holder = H::Loaded});
  add({.name = "asnDetail",
       .pattern = "detail/:id",
       .parent = asn,
       .holder = H::Made,
       .id = I::PathId});
}

// Tries the children of `parent` in table order, and the first one whose remaining segments also
// match wins. `result` is written only on success, so a failed branch leaves it untouched.
bool RouteTable::matchFrom(int parent, const QStringList& segments, int at, const QString& prefix,
                           MatchResult& result) const {
  for (int i = 0; i < routes_.size(); ++i) {
    const RouteDef& r = routes_[i];
    if (r.parent != parent) continue;
    // A pattern of "/" splits to no segments and consumes nothing.
    const QStringList pattern = r.pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (at + pattern.size() > segments.size()) continue;
    QHash<QString, QString> params;
    bool ok = true;
    for (int k = 0; k < pattern.size() && ok; ++k) {
      const QString& p = pattern[k];
      const QString& s = segments[at + k];
      if (p.startsWith(QLatin1Char(':'))) {
        // The value of a ":name" segment is stored percent-decoded under the name without its
        // colon.
        params.insert(p.mid(1), QUrl::fromPercentEncoding(s.toUtf8()));
      } else {
        ok = p == s;
      }
    }
    if (!ok) continue;
    QString matched = prefix;
    // The matched location is rebuilt from the raw, still encoded segments.
    for (int k = 0; k < pattern.size(); ++k) matched += QLatin1Char('/') + segments[at + k];
    const int next = at + int(pattern.size());
    MatchResult attempt = result;
    // For "/" there are no segments: "home" consumes none, so `matched` stays empty and is
    // recorded as "/".
    attempt.chain.push_back({i, matched.isEmpty() ? QStringLiteral("/") : matched});
    attempt.pathParameters.insert(params);
    // The match succeeds only if every segment is consumed, either here or by a descendant;
    // otherwise the next sibling is tried.
    if (next == segments.size() || matchFrom(i, segments, next, matched, attempt)) {
      result = attempt;
      return true;
    }
  }
  return false;
}

std::optional<MatchResult> RouteTable::match(const QString& path) const {
  // Relative paths are rejected; repeated or trailing slashes vanish through SkipEmptyParts.
  if (!path.startsWith(QLatin1Char('/'))) return std::nullopt;
  const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  MatchResult result;
  if (!matchFrom(-1, segments, 0, QString(), result)) return std::nullopt;
  return result;
}

// Base 10 only: text like "", "12x" or a number past the qint64 range gives 0.
qint64 parseRouteId(const QString& text) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok, 10);
  return ok ? value : 0;
}

// Signed integers pass through. Unsigned ones above the qint64 maximum give 0, and other types go
// through their text, for example the string "42" gives 42.
qint64 routeIdFromExtra(const QVariant& extra) {
  switch (extra.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
      return extra.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
      if (extra.toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
        return extra.toLongLong();
      return 0;
    default:
      return parseRouteId(extra.toString());
  }
}

// Example: "/wms/tasks/?a=1#x" drops "#x", gives the query "a=1", and trims the path to
// "/wms/tasks". A lone "/" is kept, and text without a leading slash returns before valid is set.
SplitLocation splitLocation(const QString& location) {
  SplitLocation out;
  if (!location.startsWith(QLatin1Char('/'))) return out;
  QString rest = location;
  const qsizetype hash = rest.indexOf(QLatin1Char('#'));
  if (hash >= 0) rest.truncate(hash);
  const qsizetype q = rest.indexOf(QLatin1Char('?'));
  out.path = q >= 0 ? rest.left(q) : rest;
  out.query = q >= 0 ? rest.mid(q + 1) : QString();
  while (out.path.size() > 1 && out.path.endsWith(QLatin1Char('/'))) out.path.chop(1);
  out.valid = true;
  return out;
}
