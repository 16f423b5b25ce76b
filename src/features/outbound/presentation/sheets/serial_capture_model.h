#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "core/widgets/in_flight.h"

class OutboundPageController;

// The serial capture dialog of the picking the page works on: the serial numbers typed or
// scanned, sent in one call. A failure keeps the text for another try; nothing is queued. Made
// by the dialog, which gives it the page's controller: the serial repository and the window's
// steps are the controller's parts, and what the capture says is the page's message.
class OutboundSerialCaptureModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(OutboundPageController* controller READ controller WRITE setController NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  // The camera page is shown; the dialog steps aside meanwhile.
  Q_PROPERTY(bool scanning READ scanning NOTIFY changed)

 public:
  explicit OutboundSerialCaptureModel(QObject* parent = nullptr) : QObject(parent) {}

  OutboundPageController* controller() const { return controller_; }
  // Takes the picking the controller works on now, and its parts.
  void setController(OutboundPageController* controller);
  QString title() const;
  QString text() const { return text_; }
  void setText(const QString& text);
  bool busy() const { return captures_.isRunning(); }
  bool scanning() const { return scanning_; }

  Q_INVOKABLE void capture();
  Q_INVOKABLE void scanWithCamera();
  QCoro::Task<void> captureTask();
  QCoro::Task<void> scanTask();

 Q_SIGNALS:
  void changed();
  // The serial numbers went through: the dialog closes.
  void captured();

 private:
  QPointer<OutboundPageController> controller_;
  qint64 pickingId_ = 0;
  QString pickingNumber_;
  QString text_;
  bool scanning_ = false;
  InFlight captures_{[this] { Q_EMIT changed(); }};
};
