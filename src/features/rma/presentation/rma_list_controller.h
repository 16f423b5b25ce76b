#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

#include "core/async/one_shot_timer.h"
#include "core/state/page_phase.h"
#include "core/state/state_holder.h"
#include "features/rma/presentation/rma_cubit.h"
#include "features/rma/presentation/rma_list_model.h"

// The returns list page's holder, made by its binding over the page's RmaCubit: the number field
// (shared by both layouts), the status filter, the filtered returns and the look-up of one return
// by number or by row, which opens its detail page.
//
// A failed list load says so and loads again on a paced schedule (2 s, then doubled up to 30 s
// between attempts), never at once; the failure body's retry loads at once. A failed look-up says
// so and brings the list back at once.
class RmaListController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the returns list page's binding")
  Q_PROPERTY(PagePhase::Kind body READ body NOTIFY stateChanged)
  Q_PROPERTY(QString failureText READ failureText NOTIFY stateChanged)
  Q_PROPERTY(QString retryText READ retryText NOTIFY stateChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(QString numberText READ numberText WRITE setNumberText NOTIFY filterChanged)
  Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY filterChanged)
  Q_PROPERTY(QVariantList chips READ chips NOTIFY filterChanged)
  Q_PROPERTY(RmaListModel* rows READ rows CONSTANT)

 public:
  // `openDetail` goes to the detail page of a return; `retryTimer` paces reloads after failures.
  RmaListController(std::unique_ptr<RmaCubit> cubit, std::function<void(qint64)> openDetail,
                    std::unique_ptr<OneShotTimer> retryTimer = OneShotTimer::system(),
                    QObject* parent = nullptr);
  ~RmaListController() override;

  RmaCubit* cubit() const { return cubit_.get(); }
  PagePhase::Kind body() const;
  QString failureText() const { return failureText_; }
  QString retryText() const;
  bool loading() const { return std::holds_alternative<RmaLoading>(cubit_->state()); }
  QString numberText() const { return numberText_; }
  void setNumberText(const QString& text);
  QString statusFilter() const { return statusFilter_; }
  QVariantList chips() const;
  RmaListModel* rows() { return &rows_; }
  // Whether a paced reload is waiting.
  bool retryPending() const { return retryTimer_->isActive(); }

  // Loads the list now (opening, pull, F5, the retry button, a detail page that closed).
  Q_INVOKABLE void reload();
  Q_INVOKABLE void chooseFilter(const QString& statusWire);
  // Opens the return whose number is in the field (trimmed); a blank field does nothing.
  Q_INVOKABLE void lookUp();
  // Opens the shown return of row `row`.
  Q_INVOKABLE void openRow(int row);

  QCoro::Task<void> loadTask();
  QCoro::Task<void> lookUpTask(QString number);
  QCoro::Task<void> openTask(qint64 id);

  void close() override;

 Q_SIGNALS:
  void filterChanged();

 private:
  // Answers the state a look-up ended in: the detail page, or the failure and the list again.
  QCoro::Task<void> afterLookUp();
  void rebuild();

  std::unique_ptr<RmaCubit> cubit_;
  std::function<void(qint64)> openDetail_;
  std::unique_ptr<OneShotTimer> retryTimer_;
  int failuresInRow_ = 0;
  QString failureText_;
  QString numberText_;
  QString statusFilter_;
  RmaListModel rows_;
};
