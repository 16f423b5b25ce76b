#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/outbox/queue_follower.h"
#include "core/state/state_holder.h"
#include "features/wms/presentation/wms_cubit.h"
#include "features/wms/presentation/wms_list_models.h"

class DashboardRepository;
class AsnRepository;
class OutboundRepository;

// The workbench page's holder, made by its binding over the page's WmsCubit:
// what both layouts show (warehouses, the SKU field and the recent SKUs, the
// stock found with its lots and recent pickings, the key figures with the
// low-stock list) and what they do. The SKU field's text and the recent SKUs
// live here, so a resize keeps them. The cubit's messages and the page's own
// notices are raised as toasts, each once.
//
// It follows the offline queue (QueueFollower): the stock card says which stocktakes and
// transfers of the stock shown wait to be sent, and once the queue has sent or dropped one, the
// stock is read again, quietly.
class WmsPageController : public StateHolder, public QueueFollower {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the workbench page's binding")
  Q_PROPERTY(Phase phase READ phase NOTIFY stateChanged)
  Q_PROPERTY(bool hasWarehouses READ hasWarehouses NOTIFY stateChanged)
  Q_PROPERTY(QStringList warehouseLabels READ warehouseLabels NOTIFY stateChanged)
  Q_PROPERTY(int selectedWarehouseIndex READ selectedWarehouseIndex NOTIFY stateChanged)
  Q_PROPERTY(QString skuText READ skuText WRITE setSkuText NOTIFY stateChanged)
  Q_PROPERTY(QStringList recentSkus READ recentSkus NOTIFY stateChanged)
  Q_PROPERTY(bool lookingUp READ lookingUp NOTIFY stateChanged)
  Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
  // Stocktake and Transfer can be opened: there is stock, and no look-up or posting runs.
  Q_PROPERTY(bool postingEnabled READ postingEnabled NOTIFY stateChanged)
  // A refresh runs, or waits for the posting that runs.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY stateChanged)
  Q_PROPERTY(bool lookupMiss READ lookupMiss NOTIFY stateChanged)
  Q_PROPERTY(bool hasInventory READ hasInventory NOTIFY stateChanged)
  Q_PROPERTY(QString productCode READ productCode NOTIFY stateChanged)
  Q_PROPERTY(QString quantityText READ quantityText NOTIFY stateChanged)
  // The stocktakes and transfers of the stock shown that wait in the offline queue; empty when
  // none does.
  Q_PROPERTY(QString stockWaiting READ stockWaiting NOTIFY stateChanged)
  // The same for the stock the open dialog acts on.
  Q_PROPERTY(QString dialogWaiting READ dialogWaiting NOTIFY stateChanged)
  Q_PROPERTY(bool frozen READ frozen NOTIFY stateChanged)
  Q_PROPERTY(bool freezeEnabled READ freezeEnabled NOTIFY stateChanged)
  Q_PROPERTY(bool hasLots READ hasLots NOTIFY stateChanged)
  Q_PROPERTY(bool hasPickings READ hasPickings NOTIFY stateChanged)
  Q_PROPERTY(WmsLotModel* lots READ lots CONSTANT)
  Q_PROPERTY(WmsPickingModel* pickings READ pickings CONSTANT)
  Q_PROPERTY(WmsLowStockModel* lowStock READ lowStock CONSTANT)
  // The key figures ("—" while unknown) and how the low-stock area stands.
  Q_PROPERTY(FigurePhase figurePhase READ figurePhase NOTIFY stateChanged)
  Q_PROPERTY(QString skuCountText READ skuCountText NOTIFY stateChanged)
  Q_PROPERTY(QString totalQuantityText READ totalQuantityText NOTIFY stateChanged)
  Q_PROPERTY(QString pendingInboundText READ pendingInboundText NOTIFY stateChanged)
  Q_PROPERTY(QString pendingOutboundText READ pendingOutboundText NOTIFY stateChanged)
  Q_PROPERTY(QString lowStockCountText READ lowStockCountText NOTIFY stateChanged)
  Q_PROPERTY(bool pendingInboundActive READ pendingInboundActive NOTIFY stateChanged)
  Q_PROPERTY(bool pendingOutboundActive READ pendingOutboundActive NOTIFY stateChanged)
  Q_PROPERTY(bool lowStockWarning READ lowStockWarning NOTIFY stateChanged)
  // The pending-work badges: "3+" on the wide entry cards, "3" on the narrow tiles.
  Q_PROPERTY(QString inboundBadgeWide READ inboundBadgeWide NOTIFY stateChanged)
  Q_PROPERTY(QString outboundBadgeWide READ outboundBadgeWide NOTIFY stateChanged)
  Q_PROPERTY(QString inboundBadgeNarrow READ inboundBadgeNarrow NOTIFY stateChanged)
  Q_PROPERTY(QString outboundBadgeNarrow READ outboundBadgeNarrow NOTIFY stateChanged)
  // "Low Stock", followed by " · " and the count once known.
  Q_PROPERTY(QString lowStockTitle READ lowStockTitle NOTIFY stateChanged)
  // The transfer dialog's destinations: every warehouse but the selected one.
  Q_PROPERTY(QStringList destinationLabels READ destinationLabels NOTIFY stateChanged)
  // What the open dialog acts on, as it was when the dialog opened: the SKU and, for a
  // transfer, the destinations.
  Q_PROPERTY(QString dialogProductCode READ dialogProductCode NOTIFY stateChanged)
  Q_PROPERTY(QStringList dialogDestinationLabels READ dialogDestinationLabels NOTIFY stateChanged)

 public:
  enum Phase { Loading, Failure, Ready };
  Q_ENUM(Phase)
  enum FigurePhase { FiguresLoading, FiguresFailed, FiguresLoaded };
  Q_ENUM(FigurePhase)
  enum Entry { InboundEntry, OutboundEntry };
  Q_ENUM(Entry)

  // Reads the stocktakes and transfers out of what waits in the offline queue.
  using WaitingReader = std::function<WmsWaiting(const QList<QueuedOperation>& waiting)>;

  WmsPageController(std::unique_ptr<WmsCubit> cubit, DashboardRepository& dashboard,
                    AsnRepository& asns, OutboundRepository& outbound,
                    WaitingReader readWaiting = {}, QObject* parent = nullptr);
  ~WmsPageController() override;

  WmsCubit* cubit() const { return cubit_.get(); }

  Phase phase() const;
  bool hasWarehouses() const;
  QStringList warehouseLabels() const;
  int selectedWarehouseIndex() const;
  QString skuText() const { return skuText_; }
  void setSkuText(const QString& text);
  QStringList recentSkus() const { return recent_; }
  bool lookingUp() const;
  bool submitting() const;
  bool postingEnabled() const;
  bool refreshing() const;
  bool lookupMiss() const;
  bool hasInventory() const;
  QString productCode() const;
  QString quantityText() const;
  QString stockWaiting() const;
  QString dialogWaiting() const;
  bool frozen() const;
  bool freezeEnabled() const;
  bool hasLots() const { return ready() && !ready()->lots.isEmpty(); }
  bool hasPickings() const { return ready() && !ready()->pickings.isEmpty(); }
  WmsLotModel* lots() { return &lots_; }
  WmsPickingModel* pickings() { return &pickings_; }
  WmsLowStockModel* lowStock() { return &lowStock_; }
  FigurePhase figurePhase() const { return figurePhase_; }
  QString skuCountText() const;
  QString totalQuantityText() const;
  QString pendingInboundText() const;
  QString pendingOutboundText() const;
  QString lowStockCountText() const;
  bool pendingInboundActive() const { return pendingInbound_.value_or(0) >= 1; }
  bool pendingOutboundActive() const { return pendingOutbound_.value_or(0) >= 1; }
  bool lowStockWarning() const;
  QString lowStockTitle() const;
  QStringList destinationLabels() const;
  QString dialogProductCode() const { return dialog_ ? dialog_->stock.productCode : QString(); }
  QStringList dialogDestinationLabels() const;

  // The workbench and its key figures (the first load, the retry,
  // pull-to-refresh and F5).
  Q_INVOKABLE void load();
  Q_INVOKABLE void loadFigures();
  // The pending count badge of an entry: "3+" on a wide card, "3" on a narrow tile.
  QString badge(Entry entry, bool wide) const;
  QString inboundBadgeWide() const { return badge(InboundEntry, true); }
  QString outboundBadgeWide() const { return badge(OutboundEntry, true); }
  QString inboundBadgeNarrow() const { return badge(InboundEntry, false); }
  QString outboundBadgeNarrow() const { return badge(OutboundEntry, false); }
  // The look-up of the field's SKU (Enter, a scan, the look-up button).
  Q_INVOKABLE void lookup();
  // A recent chip or a low-stock row: its SKU goes into the field and is looked
  // up.
  Q_INVOKABLE void lookupSku(const QString& sku);
  Q_INVOKABLE void selectWarehouse(int index);
  Q_INVOKABLE void toggleFreeze();
  // Whether the dialog may open; otherwise the page is told why. An opened
  // dialog takes the stock shown (and the destinations) as they are now.
  Q_INVOKABLE bool openStocktake();
  Q_INVOKABLE bool openTransfer();
  // The dialogs' confirm, on the stock the dialog was opened for: true when
  // the value was taken (the dialog closes and the posting starts); otherwise
  // the page is told why and the dialog stays.
  Q_INVOKABLE bool confirmStocktake(const QString& text);
  Q_INVOKABLE bool confirmTransfer(const QString& text, int destinationIndex);
  // The dialog closed: it lets go of its stock.
  Q_INVOKABLE void dialogClosed();

  QCoro::Task<void> loadFiguresTask();

  void showWaiting(const QList<QueuedOperation>& waiting) override;
  std::optional<WaitingRecords> waitingRecords() const override;
  bool concerns(const QueuedOperation& settled) const override;
  bool mayReread() const override;
  QCoro::Task<bool> rereadQuietly() override;

  void close() override;

 private:
  // Reads the key figures. `quiet`: the figures shown stay when the read fails, which answers
  // false.
  QCoro::Task<bool> readFigures(bool quiet);
  void holderChanged();
  const WmsReady* ready() const { return cubit_->ready(); }
  QList<WarehouseInfo> destinations() const;
  // Takes the stock shown for a dialog; false (and the page told why) when
  // there is none to take.
  bool takeDialogStock();
  // Why a dialog's confirm cannot post now; empty when it can.
  QString confirmRefusal() const;

  std::unique_ptr<WmsCubit> cubit_;
  WaitingReader readWaiting_;
  // The stocktakes and transfers that wait in the offline queue.
  WmsWaiting waiting_;
  DashboardRepository& dashboard_;
  AsnRepository& asns_;
  OutboundRepository& outbound_;
  RequestGenerations figureLoads_;
  WmsLotModel lots_;
  WmsPickingModel pickings_;
  WmsLowStockModel lowStock_;
  QString skuText_;
  QStringList recent_;
  std::optional<WmsPostingTarget> dialog_;
  QList<WarehouseInfo> dialogDestinations_;
  FigurePhase figurePhase_ = FiguresLoading;
  std::optional<qint64> skuCount_, totalQuantity_, pendingInbound_, pendingOutbound_,
      lowStockCount_;
};
