#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QString>

#include "features/loading/domain/loading_models.h"
#include "features/loading/domain/loading_scan_check.h"
#include "features/loading/presentation/loading_card_model.h"

class LoadingRepository;

// The pickings scanned for a loading list: on the creation page, whose warehouse the first
// accepted picking fixes, or in the add dialog of an existing list, whose warehouse and lines
// are given. Look-ups may overlap; each tests its picking when its own answer arrives, against
// the pickings accepted by then, so one number submitted twice quickly is accepted once.
class LoadingScanBasket : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the loading page controllers")
  Q_PROPERTY(LoadingRowsModel* rows READ rows CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY changed)
  Q_PROPERTY(bool lookingUp READ lookingUp NOTIFY changed)
  // Whether the scanned pickings may be removed (nothing runs).
  Q_PROPERTY(bool editable READ editable NOTIFY changed)
  // The add dialog's OK: at least one picking accepted and no look-up running.
  Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
  Q_PROPERTY(QString warehouseCode READ warehouseCode NOTIFY changed)

 public:
  // Creation page: no warehouse yet, nothing taken.
  LoadingScanBasket(LoadingRepository* repository, QObject* parent = nullptr);
  // Add dialog of `list`: its warehouse and its lines' pickings hold.
  LoadingScanBasket(LoadingRepository* repository, const LoadingListInfo& list,
                    QObject* parent = nullptr);

  LoadingRowsModel* rows() { return &rows_; }
  int count() const { return int(scanned_.size()); }
  const QList<ScannedPicking>& scanned() const { return scanned_; }
  QList<qint64> pickingIds() const;
  bool lookingUp() const { return lookups_ > 0; }
  bool editable() const { return !lookingUp() && !locked_; }
  bool canConfirm() const { return !scanned_.isEmpty() && !lookingUp(); }
  QString warehouseCode() const { return warehouseCode_; }
  // Keeps the scanned pickings as they are while the owner submits them.
  void setLocked(bool locked);

  // Looks the trimmed number up and adds the picking unless a refusal holds; a blank text does
  // nothing.
  Q_INVOKABLE void scan(const QString& text);
  QCoro::Task<void> scanTask(QString text);
  // Takes a scanned picking off again; the warehouse stays fixed.
  Q_INVOKABLE void remove(int row);

 Q_SIGNALS:
  void changed();
  // A picking was accepted: the scan field empties.
  void accepted();
  // A text for the window's snack bars.
  void message(const QString& text, bool error);

 private:
  void publish();

  LoadingRepository* repository_;
  LoadingScanPlace place_;
  QString warehouseCode_;
  QList<qint64> lineIds_;
  QList<ScannedPicking> scanned_;
  int lookups_ = 0;
  bool locked_ = false;
  LoadingRowsModel rows_;
};
