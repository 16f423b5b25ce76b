#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include "features/wave/presentation/wave_cubit.h"
#include "features/wave/presentation/wave_list_model.h"

// What the wave list page shows of its holder's pages, for both layouts: the status filter (both
// layouts) and the search on the number (the wide layout only), the narrow cards and the wide
// rows after them, the chips, and paging as the list nears its end. The filters live only here:
// they are not sent to the server and survive reloads and resizes.
class WavePageController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(WaveCubit* cubit READ cubit WRITE setCubit NOTIFY cubitChanged)
  // The status filter's wire value; empty for all waves.
  Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY filtersChanged)
  // The search as it is matched (trimmed, lower-cased).
  Q_PROPERTY(QString query READ query NOTIFY filtersChanged)
  Q_PROPERTY(WaveListModel* narrowWaves READ narrowWaves CONSTANT)
  Q_PROPERTY(WaveListModel* wideWaves READ wideWaves CONSTANT)
  Q_PROPERTY(WaveChipsModel* chips READ chips CONSTANT)
  // What the body shows: "loading", "list" or "none" (after a failed load).
  Q_PROPERTY(QString body READ body NOTIFY shownChanged)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY shownChanged)
  // The next page is being read.
  Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY shownChanged)
  Q_PROPERTY(QColor pendingColor READ pendingColor CONSTANT)
  Q_PROPERTY(QColor completedColor READ completedColor CONSTANT)

 public:
  // Less than this much list left below the visible part asks for the next page.
  static constexpr qreal kLoadMoreExtent = 300;

  explicit WavePageController(QObject* parent = nullptr);

  WaveCubit* cubit() const { return cubit_; }
  void setCubit(WaveCubit* cubit);
  QString statusFilter() const { return statusFilter_; }
  QString query() const { return query_; }
  WaveListModel* narrowWaves() { return &narrow_; }
  WaveListModel* wideWaves() { return &wide_; }
  WaveChipsModel* chips() { return &chips_; }
  QString body() const;
  bool hasMore() const { return cubit_ && cubit_->hasMore(); }
  bool loadingMore() const { return cubit_ && cubit_->loadingMore(); }
  static QColor pendingColor();
  static QColor completedColor();

  // Sets the status filter to a chip's value (also the one already chosen: a chip never clears
  // the filter).
  Q_INVOKABLE void chooseFilter(const QString& status);
  // The wide search field's text changed.
  Q_INVOKABLE void setSearch(const QString& typed);
  // The list moved or changed size: `extentBelow` is how much of it lies below the visible part
  // (a list shorter than its view has none).
  Q_INVOKABLE void listMoved(qreal extentBelow);
  // Pull-to-refresh or F5.
  Q_INVOKABLE void reload();
  // The location of a wave's detail page, by its id text.
  Q_INVOKABLE static QString detailLocation(const QString& idText);
  Q_INVOKABLE static QString messageText(const QString& key);

 Q_SIGNALS:
  void cubitChanged();
  void filtersChanged();
  void shownChanged();

 private:
  void rebuild();

  QPointer<WaveCubit> cubit_;
  QString statusFilter_;
  QString query_;
  WaveListModel narrow_;
  WaveListModel wide_;
  WaveChipsModel chips_;
};
