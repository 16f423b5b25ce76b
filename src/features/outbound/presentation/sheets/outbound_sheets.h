#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <optional>

#include "core/widgets/in_flight.h"

class OutboundPageController;

// Opens the check and pack sheets and the cancel question of the picking the outbound page works
// on and hands what they confirm to the page's state holder, for the picking they were opened for
// (named in their titles) whatever the page works on meanwhile. One sheet of each kind at a time: a
// second press while one opens or shows does nothing. The window's steps, the consumables and the
// unit weights are the page's (its controller's parts), and messages of an open sheet are the
// page's messages. QML reads it as the singleton `OutboundSheets`:
// `OutboundSheets.openPack(page.controller)`.
class OutboundSheets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit OutboundSheets(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE void openCheck(OutboundPageController* page);
  Q_INVOKABLE void openPack(OutboundPageController* page);
  Q_INVOKABLE void askCancel(OutboundPageController* page);
  QCoro::Task<void> check(QPointer<OutboundPageController> page);
  QCoro::Task<void> pack(QPointer<OutboundPageController> page);
  // Only a yes, while the page is still shown, cancels.
  QCoro::Task<void> cancel(QPointer<OutboundPageController> page);

 private:
  InFlight open_;
};
