#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QVariantList>
#include <functional>
#include <memory>

#include "core/outbox/queue_follower.h"
#include "core/state/page_phase.h"
#include "core/state/state_holder.h"
#include "features/asn/presentation/asn_cubit.h"
#include "features/asn/presentation/asn_list_model.h"

// The notice list page's holder, made by its binding over the page's own AsnCubit: the status
// chips, the notices loaded so far (one model for the narrow list and the wide table), paging
// near the end of the list, and the look-up of a scanned number, which opens its detail page.
// The cubit's messages (failures, the fallback search) are the page's messages. It follows the
// offline queue (QueueFollower): a notice with a receipt or putaway waiting says so, and one sent
// or dropped has the loaded pages read again, quietly.
class AsnListController : public StateHolder, public QueueFollower {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the notice list page's binding")
  Q_PROPERTY(PagePhase::Kind body READ body NOTIFY stateChanged)
  Q_PROPERTY(QString failureText READ failureText NOTIFY stateChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
  Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
  Q_PROPERTY(QVariantList chips READ chips NOTIFY stateChanged)
  Q_PROPERTY(AsnListModel* rows READ rows CONSTANT)

 public:
  // `openDetail` goes to the detail page of a notice.
  AsnListController(std::unique_ptr<AsnCubit> cubit, std::function<void(qint64)> openDetail,
                    QObject* parent = nullptr);
  ~AsnListController() override;

  AsnCubit* cubit() const { return cubit_.get(); }
  PagePhase::Kind body() const;
  QString failureText() const;
  bool loading() const { return cubit_->loading(); }
  bool hasMore() const { return cubit_->hasMore(); }
  bool loadingMore() const { return cubit_->loadingMore(); }
  QVariantList chips() const;
  AsnListModel* rows() { return &rows_; }

  // The first page again, without keyword and filter (opening, pull, F5, a detail page closed).
  Q_INVOKABLE void reload();
  // The read when a page above has closed: the rows shown stay while it runs, and when it fails
  // (which is told), with what waits for them.
  void reloadOnReturn();
  // Filters by a chip's status (empty: all), also when it is the chosen one.
  Q_INVOKABLE void chooseFilter(const QString& status);
  // Looks the scanned or typed number up (trimmed; blank does nothing).
  Q_INVOKABLE void lookUp(const QString& number);
  Q_INVOKABLE void openRow(int row);
  // The list moved or changed size: `extentBelow` is how far its end lies below the view,
  // `scrolledFromTop` how far it is scrolled (WidgetRules::wantsNextPage decides).
  Q_INVOKABLE void listMoved(qreal extentBelow, qreal scrolledFromTop);

  QCoro::Task<void> lookUpTask(QString number);

  void close() override;

  void showWaiting(const QList<QueuedOperation>& waiting) override;
  std::optional<WaitingRecords> waitingRecords() const override;
  // A read, look-up or further page on its way reads after the operation.
  bool mayReread() const override;
  QCoro::Task<bool> rereadQuietly() override;

 Q_SIGNALS:
  // A look-up found its notice: the field is emptied for the next scan.
  void found();

 private:
  void rebuild();

  std::unique_ptr<AsnCubit> cubit_;
  std::function<void(qint64)> openDetail_;
  AsnListModel rows_;
  // Every notice operation that waits in the offline queue.
  QList<QueuedOperation> waiting_;
};
