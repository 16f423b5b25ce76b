#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

// How a route's page is framed and animated.
enum class PageFrame {
  // A standard page: slides in horizontally.
  Standard,
  // A standalone page above the shell, framed by the warehouse shell: slides in on a narrow
  // window, shows at once on a wide one (Breakpoints::isWide).
  WmsPage,
};

// What state holder a route gives its page.
enum class HolderKind {
  None,
  // Made on the page's first read, without loading.
  Made,
  // Made on the page's first read, then told to load at once.
  Loaded,
  // Made on the page's first read, then told to open the record named by the page's identifier.
  OpenById,
  // An application-wide holder lent to the page: neither made nor closed by the page.
  Shared,
};

// Where a page's identifier comes from.
enum class IdSource {
  None,
  // The ":id" path parameter.
  PathId,
  // The navigation's extra argument.
  Extra,
};

struct RouteDef {
  QString name;
  // Path pattern relative to the parent ("/" for the home branch root, ":id" for a parameter).
  QString pattern;
  int parent = -1;
  // Shell branch the route lives in, -1 for pages of the root navigator.
  int branch = -1;
  PageFrame frame = PageFrame::Standard;
  HolderKind holder = HolderKind::None;
  IdSource id = IdSource::None;
  // Route whose page is shown instead when the navigation carries no usable extra argument
  // (-1: none).
  int extraFallback = -1;
};

// One matched level of a location: a route with the part of the location it matched.
struct RouteMatch {
  int route = -1;
  // The location matched up to and including this route, without the query ("/wms/asn").
  QString matchedLocation;
};

struct MatchResult {
  // From the top-level route down to the leaf.
  QVector<RouteMatch> chain;
  QHash<QString, QString> pathParameters;
};

// The application's route table: every location the application can show, with its page rules.
class RouteTable {
 public:
  static const RouteTable& instance();

  const QVector<RouteDef>& routes() const { return routes_; }
  const RouteDef& route(int index) const { return routes_[index]; }

  // Matches the path part of a location; nothing when no route matches.
  std::optional<MatchResult> match(const QString& path) const;

  // The number of shell branches.
  static constexpr int kBranchCount = 3;

 private:
  RouteTable();
  // Appends a route; one without a branch of its own takes its parent's. Gives its index.
  int add(RouteDef def);
  bool matchFrom(int parent, const QStringList& segments, int at, const QString& prefix,
                 MatchResult& result) const;

  QVector<RouteDef> routes_;
};

// Reads an identifier the way the routes read ":id": an optionally signed decimal integer that
// fits 64 bits; anything else (empty, letters, overflow) gives 0.
qint64 parseRouteId(const QString& text);

// The identifier carried by an extra argument: an integer is taken unchanged, anything else is
// read as text by parseRouteId.
qint64 routeIdFromExtra(const QVariant& extra);

// A location split into its normalised path (no trailing slash but for "/") and its query.
struct SplitLocation {
  QString path;
  QString query;
  bool valid = false;
};
SplitLocation splitLocation(const QString& location);
