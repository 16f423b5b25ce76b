#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcoroqmltask.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

#include "app_router/page_binding.h"
#include "app_router/page_entry.h"
#include "app_router/page_stack.h"
#include "core/navigation/page_navigator.h"

// The application's navigation state: the root navigator's pages and the shell's three branches,
// each with a stack of its own. Every navigation passes the redirect rule first; the rule runs
// again whenever the login state changes. QML views mirror the stacks.
//
// "go" replaces the current location: the stack becomes the pages of the location's route chain,
// keeping the pages it already had at the same places (and their state). "push" stacks one page
// on top and can wait for the result it is popped with.
class AppRouter : public PageNavigator {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The router is made by the root object")
  Q_PROPERTY(PageStack* rootStack READ rootStack CONSTANT)
  Q_PROPERTY(int currentBranch READ currentBranch NOTIFY currentBranchChanged)
  Q_PROPERTY(QVariantList visitedBranches READ visitedBranches NOTIFY currentBranchChanged)
  Q_PROPERTY(QString location READ location NOTIFY locationChanged)
  Q_PROPERTY(QString shellLocation READ shellLocation NOTIFY shellLocationChanged)
  Q_PROPERTY(PageEntry* top READ top NOTIFY topChanged)

 public:
  // Location to redirect to for a location, or nothing.
  using Redirect = std::function<std::optional<QString>(const QString& location)>;

  struct Options {
    // Whether the user is signed in; read by the default redirect rule.
    std::function<bool()> hasLogin;
    // Replaces the sign-in rule (tests of the redirect limit).
    Redirect redirect;
    const PageBindings* bindings = &PageBindings::application();
    QString initialLocation = QStringLiteral("/");
    int redirectLimit = 5;
  };

  explicit AppRouter(Options options, QObject* parent = nullptr);
  ~AppRouter() override;

  // The sign-in rule: signed-in users leave "/login" for "/", signed-out users go to "/login"
  // from anywhere else. The query does not count ("/login?x=1" is the sign-in location).
  static std::optional<QString> guard(bool signedIn, const QString& location);

  Q_INVOKABLE void go(const QString& location, const QVariant& extra = {});
  // Stacks the location's page and resolves with the result it is popped with (null when it
  // leaves without one, or when the navigation was redirected elsewhere).
  QCoro::Task<QVariant> pushForResult(QString location, QVariant extra = {}) override;
  Q_INVOKABLE QCoro::QmlTask push(const QString& location, const QVariant& extra = {});
  // Stacks a page that has no route (given by its QML document) above everything and resolves
  // with the result it is popped with. The page gets `extra` as its entry's extra argument.
  QCoro::Task<QVariant> pushPage(QUrl document, QVariant extra = {}) override;
  // Pops the top page of the topmost navigator with `result`; false when there is nothing to
  // pop (a stack's last page stays).
  Q_INVOKABLE bool maybePop(const QVariant& result = {});
  // Runs the redirect rule on the current location again (the login state changed).
  Q_INVOKABLE void refresh();

  // Whether the page slides in and out in a window of this width: the standalone pages framed
  // by the warehouse shell show at once on a wide window (Breakpoints::isWide).
  Q_INVOKABLE static bool animates(PageEntry* entry, qreal windowWidth);

  PageStack* rootStack() const { return root_; }
  Q_INVOKABLE PageStack* branchStack(int branch) const;
  int currentBranch() const { return currentBranch_; }
  QVariantList visitedBranches() const;
  // The location shown: the top page of the topmost navigator.
  QString location() const;
  // The location the shell was last sent to with "go" or a redirect (pages pushed within a
  // branch do not change it); empty while the shell is not shown.
  QString shellLocation() const { return shellLocation_; }
  // The page on top of the topmost navigator.
  PageEntry* top() const;
  bool shellShown() const;

 Q_SIGNALS:
  void locationChanged();
  // A one-shot message of a page's holder (StateHolder::messageRaised); the window shows it.
  void messageRaised(const QString& text, StateHolder::MessageKind kind, bool toast);
  void currentBranchChanged();
  void shellLocationChanged();
  // Another page is on top, or the shell around it came or went.
  void topChanged();

 private:
  struct Resolved {
    QString location;
    bool ok = true;
    int redirects = 0;
  };
  Resolved resolve(const QString& location) const;
  void apply(const QString& location, const QVariant& extra);
  PageEntry* makeRouteEntry(const RouteMatch& level, const MatchResult& match,
                            const QString& location, const QVariant& extra, bool pushed);
  PageEntry* makeEntry(PageEntry::Params params);
  // The error page for a location that matches no route (or redirects too often); a pushed one
  // gets a key of its own.
  PageEntry* makeNotFoundEntry(const QString& location, bool pushed);
  QList<PageEntry*> chainEntries(const MatchResult& match, int from, const QString& location,
                                 const QVariant& extra, const QList<PageEntry*>& existing);
  void setRoot(const QList<PageEntry*>& pages);
  void resetBranches();
  void setShellLocation(const QString& location);
  void setCurrentBranch(int branch);
  PageStack* topStack() const;
  // Tells whether another page came on top since the last time.
  void checkTop();
  // Puts a pushed entry on `target` and waits for the result it leaves with.
  QCoro::Task<QVariant> pushAndAwait(PageStack* target, PageEntry* entry);

  Options options_;
  PageStack* root_;
  std::array<PageStack*, RouteTable::kBranchCount> branches_{};
  std::array<bool, RouteTable::kBranchCount> visited_{};
  int currentBranch_ = 0;
  QString shellLocation_;
  quint64 pushCounter_ = 0;
  QString lastLocation_;
  const PageEntry* lastTop_ = nullptr;
  const PageEntry* lastRootTop_ = nullptr;
};
