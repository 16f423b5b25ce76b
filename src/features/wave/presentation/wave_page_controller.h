#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <functional>
#include <memory>

#include "core/outbox/queue_follower.h"
#include "core/state/page_phase.h"
#include "core/state/state_holder.h"
#include "features/wave/presentation/wave_cubit.h"
#include "features/wave/presentation/wave_list_model.h"

// The wave list page's holder, made by its binding over the page's own WaveCubit: the status
// filter (both layouts) and the search on the number (the wide layout only), the narrow cards
// and the wide rows after them, the chips, and paging as the list nears its end. The filters
// live only here: they are not sent to the server and survive reloads and resizes. A failed load
// is told as an error snack bar. It follows the offline queue (QueueFollower): a wave with a run
// or cancel waiting says so, and one sent or dropped has the loaded pages read again, quietly.
class WavePageController : public StateHolder, public QueueFollower {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the wave list page's binding")
  // The status filter's wire value; empty for all waves.
  Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY filtersChanged)
  // The search as it is matched (trimmed, lower-cased).
  Q_PROPERTY(QString query READ query NOTIFY filtersChanged)
  Q_PROPERTY(WaveListModel* narrowWaves READ narrowWaves CONSTANT)
  Q_PROPERTY(WaveListModel* wideWaves READ wideWaves CONSTANT)
  Q_PROPERTY(WaveChipsModel* chips READ chips CONSTANT)
  // What the body shows: the indicator, the failure (after a failed load) or the list.
  Q_PROPERTY(PagePhase::Kind body READ body NOTIFY stateChanged)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
  // The next page is being read.
  Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
  Q_PROPERTY(QColor pendingColor READ pendingColor CONSTANT)
  Q_PROPERTY(QColor completedColor READ completedColor CONSTANT)

 public:
  // `openDetail` opens a wave's detail page by its id.
  WavePageController(std::unique_ptr<WaveCubit> cubit, std::function<void(qint64)> openDetail,
                     QObject* parent = nullptr);
  ~WavePageController() override;

  WaveCubit* cubit() const { return cubit_.get(); }
  QString statusFilter() const { return statusFilter_; }
  QString query() const { return query_; }
  WaveListModel* narrowWaves() { return &narrow_; }
  WaveListModel* wideWaves() { return &wide_; }
  WaveChipsModel* chips() { return &chips_; }
  PagePhase::Kind body() const;
  bool hasMore() const { return cubit_->hasMore(); }
  bool loadingMore() const { return cubit_->loadingMore(); }
  bool showsLoadFailure() const override { return cubit_->showsLoadFailure(); }
  static QColor pendingColor();
  static QColor completedColor();

  // Sets the status filter to a chip's value (also the one already chosen: a chip never clears
  // the filter).
  Q_INVOKABLE void chooseFilter(const QString& status);
  // The wide search field's text changed.
  Q_INVOKABLE void setSearch(const QString& typed);
  // The list moved or changed size: `extentBelow` is how much of it lies below the visible part
  // (a list shorter than its view has none), `scrolledFromTop` how far it is scrolled
  // (WidgetRules::wantsNextPage decides).
  Q_INVOKABLE void listMoved(qreal extentBelow, qreal scrolledFromTop);
  // Pull-to-refresh or F5.
  Q_INVOKABLE void reload();
  // The read when a page above has closed: the rows shown stay while it runs, and when it fails
  // (which is told), with what waits for them.
  void reloadOnReturn();
  // Opens the detail page of a wave, by its id text.
  Q_INVOKABLE void openWave(const QString& idText);

  // Closes the page's cubit with it.
  void close() override;

  void showWaiting(const QList<QueuedOperation>& waiting) override;
  std::optional<WaitingRecords> waitingRecords() const override;
  // A further page or a load on its way reads after the step.
  bool mayReread() const override { return !cubit_->loading() && !cubit_->loadingMore(); }
  QCoro::Task<bool> rereadQuietly() override;

 Q_SIGNALS:
  void filtersChanged();

 private:
  void rebuild();

  std::unique_ptr<WaveCubit> cubit_;
  std::function<void(qint64)> openDetail_;
  QString statusFilter_;
  QString query_;
  WaveListModel narrow_;
  WaveListModel wide_;
  WaveChipsModel chips_;
  // Every wave step that waits in the offline queue.
  QList<QueuedOperation> waiting_;
};
