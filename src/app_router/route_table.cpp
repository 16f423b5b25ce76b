#include "app_router/route_table.h"

#include <QUrl>
#include <limits>

const RouteTable& RouteTable::instance() {
  static const RouteTable table;
  return table;
}

int RouteTable::add(const QString& name, const QString& pattern, int parent, int branch,
                    PageFrame frame, HolderKind holder, IdSource id, int extraFallback) {
  RouteDef def;
  def.name = name;
  def.pattern = pattern;
  def.parent = parent;
  def.branch = branch;
  def.frame = frame;
  def.holder = holder;
  def.id = id;
  def.extraFallback = extraFallback;
  if (def.parent >= 0 && def.branch < 0) def.branch = routes_[def.parent].branch;
  routes_.push_back(def);
  return int(routes_.size()) - 1;
}

RouteTable::RouteTable() {
  using F = PageFrame;
  using H = HolderKind;
  using I = IdSource;
  // Pages of the root navigator, shown above the shell.
  add("scan", "/scan", -1, -1, F::Standard, H::None, I::None);
  add("login", "/login", -1, -1, F::Standard, H::Made, I::None);
  const int profile = add("profile", "/profile", -1, -1, F::WmsPage, H::Loaded, I::None);
  add("mfa", "mfa", profile, -1, F::WmsPage, H::None, I::None);
  add("notifications", "/notifications", -1, -1, F::WmsPage, H::Shared, I::None);

  // The shell's three branches, each with its own navigator.
  add("home", "/", -1, 0, F::Standard, H::Loaded, I::None);
  const int approval = add("approval", "/approval", -1, 1, F::Standard, H::Loaded, I::None);
  // Without the approval record the detail cannot show anything: the list is shown instead.
  add("approvalDetail", "detail/:id", approval, -1, F::Standard, H::None, I::PathId, approval);

  const int wms = add("wms", "/wms", -1, 2, F::Standard, H::Loaded, I::None);
  add("outbound", "outbound", wms, -1, F::Standard, H::Loaded, I::None);
  const int wave = add("wave", "wave", wms, -1, F::Standard, H::Loaded, I::None);
  add("waveDetail", "detail/:id", wave, -1, F::Standard, H::Made, I::PathId);
  add("cycleCount", "count", wms, -1, F::Standard, H::Made, I::None);
  add("tasks", "tasks", wms, -1, F::Standard, H::Loaded, I::None);
  const int rma = add("rma", "rma", wms, -1, F::Standard, H::Loaded, I::None);
  add("rmaDetail", "detail", rma, -1, F::Standard, H::OpenById, I::Extra);
  const int loading = add("loading", "loading", wms, -1, F::Standard, H::Loaded, I::None);
  add("loadingCreate", "new", loading, -1, F::Standard, H::None, I::None);
  add("loadingDetail", "detail/:id", loading, -1, F::Standard, H::None, I::PathId);
  add("consumable", "consumable", wms, -1, F::Standard, H::None, I::None);
  add("serial", "serial", wms, -1, F::Standard, H::None, I::None);
  const int asn = add("asn", "asn", wms, -1, F::Standard, H::Loaded, I::None);
  add("asnDetail", "detail/:id", asn, -1, F::Standard, H::Made, I::PathId);
}

bool RouteTable::matchFrom(int parent, const QStringList& segments, int at, const QString& prefix,
                           MatchResult& result) const {
  for (int i = 0; i < routes_.size(); ++i) {
    const RouteDef& r = routes_[i];
    if (r.parent != parent) continue;
    const QStringList pattern = r.pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (at + pattern.size() > segments.size()) continue;
    QHash<QString, QString> params;
    bool ok = true;
    for (int k = 0; k < pattern.size() && ok; ++k) {
      const QString& p = pattern[k];
      const QString& s = segments[at + k];
      if (p.startsWith(QLatin1Char(':'))) {
        params.insert(p.mid(1), QUrl::fromPercentEncoding(s.toUtf8()));
      } else {
        ok = p == s;
      }
    }
    if (!ok) continue;
    QString matched = prefix;
    for (int k = 0; k < pattern.size(); ++k) matched += QLatin1Char('/') + segments[at + k];
    const int next = at + int(pattern.size());
    MatchResult attempt = result;
    attempt.chain.push_back({i, matched.isEmpty() ? QStringLiteral("/") : matched});
    attempt.pathParameters.insert(params);
    if (next == segments.size() || matchFrom(i, segments, next, matched, attempt)) {
      result = attempt;
      return true;
    }
  }
  return false;
}

std::optional<MatchResult> RouteTable::match(const QString& path) const {
  if (!path.startsWith(QLatin1Char('/'))) return std::nullopt;
  const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  MatchResult result;
  if (!matchFrom(-1, segments, 0, QString(), result)) return std::nullopt;
  return result;
}

qint64 parseRouteId(const QString& text) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok, 10);
  return ok ? value : 0;
}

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
