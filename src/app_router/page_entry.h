#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "app_router/page_binding.h"
#include "app_router/route_table.h"
#include "core/navigation/page_handle.h"
#include "core/state/state_holder.h"

class AppRouter;

// One page on one of the router's stacks. It owns the page's state holder: the holder is made
// when the page first reads it (and loaded at once when the route says so) and closed when the
// page leaves its stack. A closed holder publishes nothing; it and the entry are destroyed once
// the view that shows the page has let go of it (after its exit transition), so the leaving page
// keeps its last state on screen while it slides out.
class PageEntry : public PageHandle {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Page entries are made by the router")
  Q_PROPERTY(QString name READ name CONSTANT)
  Q_PROPERTY(QString shows READ shows CONSTANT)
  Q_PROPERTY(QString location READ location NOTIFY locationChanged)
  Q_PROPERTY(QVariantMap pathParameters READ pathParameters CONSTANT)
  Q_PROPERTY(QVariantMap queryParameters READ queryParameters NOTIFY locationChanged)
  Q_PROPERTY(QString idText READ idText CONSTANT)
  // Where the page's back leads: the location of its route's parent ("/wms" for the tasks page),
  // empty for a page without one.
  Q_PROPERTY(QString parentLocation READ parentLocation CONSTANT)
  Q_PROPERTY(QVariant extra READ extra CONSTANT)
  Q_PROPERTY(QUrl page READ page CONSTANT)
  Q_PROPERTY(bool placeholder READ isPlaceholder CONSTANT)
  Q_PROPERTY(bool framedByWmsShell READ framedByWmsShell CONSTANT)
  Q_PROPERTY(QObject* holder READ holder NOTIFY holderChanged)
  Q_PROPERTY(AppRouter* router READ router CONSTANT)
  Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)
  // Whether the page is the one shown on top (or the shell around it): only such a page may hold
  // the keyboard focus.
  Q_PROPERTY(bool onTop READ onTop NOTIFY onTopChanged)
  // A posting that the worker started on the page is on its way (see Posting).
  Q_PROPERTY(bool posting READ posting NOTIFY postingChanged)

 public:
  // Page: a page that has no location of its own, given by its document (pushed by C++ code
  // that waits for its result); it stands at the location of the page below it.
  enum class Kind { Route, Shell, NotFound, Page };

  struct Params {
    Kind kind = Kind::Route;
    // The route the location matched and the route whose page is shown (they differ only where
    // a route falls back to another page); -1 for the shell and the error page.
    int route = -1;
    int shows = -1;
    QString key;
    QString location;
    QHash<QString, QString> pathParameters;
    QVariant extra;
    bool pushed = false;
    const PageBinding* binding = nullptr;
    // The document of a Page.
    QUrl document;
  };

  PageEntry(AppRouter* router, Params params);
  ~PageEntry() override;

  Kind kind() const { return p_.kind; }
  QString name() const;
  QString shows() const;
  const RouteDef* route() const;
  const QString& key() const { return p_.key; }
  QString location() const { return p_.location; }
  // The location without its query.
  QString path() const;
  QString parentLocation() const;
  QVariantMap pathParameters() const;
  QVariantMap queryParameters() const;
  QVariant extra() const override { return p_.extra; }
  bool pushed() const { return p_.pushed; }
  QUrl page() const;
  bool isPlaceholder() const;
  bool framedByWmsShell() const;
  AppRouter* router() const;

  // The page's identifier: the ":id" path parameter or, for the return detail, the extra
  // argument; 0 when it is missing or not an integer. QML reads it as text (idText) so that a
  // 64-bit value never passes through a JavaScript number.
  qint64 id() const { return id_; }
  QString idText() const { return QString::number(id_); }

  // The state holder; made (and started) on the first read. Null for pages without one and
  // once the page has left.
  QObject* holder();
  // Whether the holder exists already (without making it).
  bool holderMade() const { return ownedHolder_ != nullptr || sharedHolder_ != nullptr; }

  bool isClosed() const override { return closed_; }
  bool onTop() const;
  bool posting() const { return !postings_.isEmpty(); }
  // Leaves the page with `result` when it is the router's top page.
  bool finish(const QVariant& result) override;

  // The view that shows the page holds the entry while the page item exists, so the entry
  // outlives its exit transition.
  Q_INVOKABLE void attachView();
  Q_INVOKABLE void detachView();

  // Router side.
  void setLocation(const QString& location);
  void close(const QVariant& result = {});
  // The page is shown again by a navigation that kept it: a holder that shows a failed load is
  // started anew.
  void shownAgain();

 Q_SIGNALS:
  void locationChanged();
  void holderChanged();
  void onTopChanged();
  void postingChanged();
  // The page has left its stack, with the result it was popped with (null when none).
  void finished(const QVariant& result);
  // A posting was handed over from the page (sent now, or set to follow the one on its way).
  void postingSent();
  // A message of the page's holder (StateHolder::messageRaised), passed on to the router.
  void messageRaised(const QString& text, StateHolder::MessageKind kind, bool toast);

 private:
  void deleteWhenUnused();
  // Makes the binding's holder; false when it made none or threw (reported).
  bool makeHolder();
  // A posting started (`id`): the page's when it is the router's top page, where the worker
  // acted (whichever holder sends it).
  void postingBegan(quint64 id);
  void postingEnded(quint64 id);

  Params p_;
  qint64 id_ = 0;
  QPointer<AppRouter> router_;
  std::unique_ptr<StateHolder> ownedHolder_;
  QPointer<QObject> sharedHolder_;
  bool closed_ = false;
  QSet<quint64> postings_;
  int views_ = 0;
};
