#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "core/state/page_phase.h"
#include "core/state/state_holder.h"
#include "features/dashboard/presentation/dashboard_cubit.h"
#include "features/dashboard/presentation/dashboard_rows_model.h"

// The dashboard page's holder, made by its binding: it owns the page's DashboardCubit and shows
// what the page lays out from its state (the key figures, the sections' rows) and the bell's
// badge from the badge source it is given (the application-wide inbox).
class DashboardPageController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the dashboard page's binding")
  // Null where the page has no data to show (no repository).
  Q_PROPERTY(DashboardCubit* cubit READ cubit CONSTANT)
  // What the page's body shows; loading for good without data.
  Q_PROPERTY(PagePhase::Kind body READ body NOTIFY contentChanged)
  Q_PROPERTY(QObject* badgeSource READ badgeSource WRITE setBadgeSource NOTIFY badgeChanged)
  Q_PROPERTY(QString badgeText READ badgeText NOTIFY badgeChanged)
  Q_PROPERTY(QStringList figures READ figures NOTIFY contentChanged)
  Q_PROPERTY(bool agingVisible READ agingVisible NOTIFY contentChanged)
  Q_PROPERTY(bool trendVisible READ trendVisible NOTIFY contentChanged)
  Q_PROPERTY(QString trendRange READ trendRange NOTIFY contentChanged)
  Q_PROPERTY(int trendCount READ trendCount NOTIFY contentChanged)
  Q_PROPERTY(int lowStockCount READ lowStockCount NOTIFY contentChanged)
  Q_PROPERTY(DashboardRowsModel* entries READ entries CONSTANT)
  Q_PROPERTY(DashboardRowsModel* aging READ aging CONSTANT)
  Q_PROPERTY(DashboardRowsModel* trend READ trend CONSTANT)
  Q_PROPERTY(DashboardRowsModel* lowStock READ lowStock CONSTANT)

 public:
  // `cubit` may be null (a page without data); `badgeSource` has an "unreadCount" property, or
  // is null for no badge.
  DashboardPageController(std::unique_ptr<DashboardCubit> cubit, QObject* badgeSource,
                          QObject* parent = nullptr);
  ~DashboardPageController() override;

  DashboardCubit* cubit() const { return cubit_.get(); }
  QObject* badgeSource() const { return badgeSource_; }
  void setBadgeSource(QObject* source);
  QString badgeText() const;
  PagePhase::Kind body() const;

  // Warehouses, SKUs, total quantity, movements: plain decimal, no grouping.
  QStringList figures() const { return figures_; }
  bool agingVisible() const { return agingVisible_; }
  bool trendVisible() const { return trend_->count() > 0; }
  QString trendRange() const { return trendRange_; }
  int trendCount() const { return trend_->count(); }
  int lowStockCount() const { return lowStock_->count(); }
  DashboardRowsModel* entries() const { return entries_; }
  DashboardRowsModel* aging() const { return aging_; }
  DashboardRowsModel* trend() const { return trend_; }
  DashboardRowsModel* lowStock() const { return lowStock_; }

  // How a bar of the movement trend is drawn: a count of 0 or less, the peak, any other.
  enum BarTone { EmptyBar, NormalBar, PeakBar };
  Q_ENUM(BarTone)

  Q_INVOKABLE static int gridColumns(qreal width);
  Q_INVOKABLE static qreal tileAspect(int columns);

  // Closes the cubit with the page.
  void close() override;

 Q_SIGNALS:
  void badgeChanged();
  void contentChanged();

 private:
  void refresh();

  std::unique_ptr<DashboardCubit> cubit_;
  QPointer<QObject> badgeSource_;
  QMetaObject::Connection badgeConnection_;
  QStringList figures_;
  bool agingVisible_ = false;
  QString trendRange_;
  DashboardRowsModel* entries_;
  DashboardRowsModel* aging_;
  DashboardRowsModel* trend_;
  DashboardRowsModel* lowStock_;
};
