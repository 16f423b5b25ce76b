#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include "core/state/state_holder.h"
#include "features/loading/presentation/loading_page_parts.h"
#include "features/loading/presentation/loading_scan_basket.h"

// The five texts of the creation form, as typed.
struct LoadingCreateForm {
  QString vehicleNo;
  QString carrierCode;
  QString driverName;
  QString driverPhone;
  QString remark;
};

// The creation page: scanned pickings of one warehouse and the vehicle's details become a new
// loading list, whose detail page then opens. Look-ups and the creation have busy states of
// their own: Create waits for both, and a look-up that ends during a creation does not enable
// it again. Nothing is shown once the page has gone.
class LoadingCreateController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the loading pages' bindings")
  Q_PROPERTY(LoadingScanBasket* basket READ basket CONSTANT)
  Q_PROPERTY(bool creating READ creating NOTIFY busyChanged)
  // Create and the remove buttons are disabled meanwhile.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  // "Load lines (2)".
  Q_PROPERTY(QString linesTitle READ linesTitle NOTIFY busyChanged)

 public:
  // Over the registry's parts (the page's QML makes it so).
  explicit LoadingCreateController(LoadingPageParts parts, QObject* parent = nullptr);

  LoadingScanBasket* basket() { return &basket_; }
  bool creating() const { return creating_; }
  bool busy() const { return creating_ || basket_.lookingUp(); }
  QString linesTitle() const;

  Q_INVOKABLE void submit(const QString& vehicleNo, const QString& carrierCode,
                          const QString& driverName, const QString& driverPhone,
                          const QString& remark);
  QCoro::Task<void> submitTask(LoadingCreateForm form);

 Q_SIGNALS:
  void busyChanged();
  // The list was made: the page goes to its detail.
  void created(const QString& location);

 private:
  // A message for the user: an error, or the outcome that went through.
  void say(const QString& text, bool error) {
    raiseMessage(text, error ? MessageKind::Error : MessageKind::Success);
  }
  void setCreating(bool creating);

  LoadingPageParts parts_;
  LoadingScanBasket basket_;
  bool creating_ = false;
};
