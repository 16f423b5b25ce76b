#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QAbstractListModel>
#include <optional>

#include "core/widgets/in_flight.h"
#include "features/outbound/domain/outbound_models.h"
#include "features/outbound/presentation/photos/outbound_photo_parts.h"

// The carton photo sheet: the picking's cartons as read when it opened, each with a camera
// button that archives a photo to that carton. One carton uploads at a time: while it does, its
// row shows progress and every other camera button is disabled. An upload that started finishes
// even when the sheet closes meanwhile; only its message is dropped then.
class CartonPhotoSheetModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the outbound page's photo flows")
  Q_PROPERTY(bool empty READ empty CONSTANT)
  // The camera page is open: the sheet steps aside for it.
  Q_PROPERTY(bool capturing READ capturing NOTIFY capturingChanged)

 public:
  enum Role { BoxNoRole = Qt::UserRole + 1, SubtitleRole, BusyRole, CanShootRole };

  CartonPhotoSheetModel(QList<StockCartonInfo> cartons, OutboundPhotoParts parts,
                        QObject* parent = nullptr);

  // "3 行 · 1250g"; the weight only from 1 gram. The same in both languages.
  static QString subtitle(const StockCartonInfo& carton);

  bool empty() const { return cartons_.isEmpty(); }
  bool capturing() const { return camera_.any(); }
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  Q_INVOKABLE void takePhoto(int row);
  QCoro::Task<void> takePhotoTask(int row);

 Q_SIGNALS:
  void capturingChanged();

 private:
  void setBusyCarton(std::optional<qint64> carton);

  QList<StockCartonInfo> cartons_;
  OutboundPhotoParts parts_;
  std::optional<qint64> busyCarton_;
  // One camera page at a time.
  InFlight camera_{[this] { Q_EMIT capturingChanged(); }};
};
