#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "features/dashboard/presentation/dashboard_cubit.h"
#include "features/dashboard/presentation/dashboard_rows_model.h"

// What the dashboard page shows, read from its holder's state: the key figures, the sections'
// rows and the bell's badge. The page lays them out.
class DashboardPageController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(DashboardCubit* cubit READ cubit WRITE setCubit NOTIFY cubitChanged)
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
  // Takes the registry's badge source, when there is one.
  explicit DashboardPageController(QObject* parent = nullptr);

  DashboardCubit* cubit() const { return cubit_; }
  void setCubit(DashboardCubit* cubit);
  QObject* badgeSource() const { return badgeSource_; }
  void setBadgeSource(QObject* source);
  QString badgeText() const;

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

  Q_INVOKABLE static int gridColumns(qreal width);
  Q_INVOKABLE static qreal tileAspect(int columns);

 Q_SIGNALS:
  void cubitChanged();
  void badgeChanged();
  void contentChanged();

 private:
  void refresh();

  QPointer<DashboardCubit> cubit_;
  QMetaObject::Connection cubitConnection_;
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
