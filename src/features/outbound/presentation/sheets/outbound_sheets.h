#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "core/widgets/in_flight.h"

class ConsumableRepository;
class OutboundPageController;
class QJSEngine;
class QQmlEngine;
class SnackBarQueue;
class UiSteps;

// Opens the check and pack sheets and the cancel question of the picking the outbound page works
// on and hands what they confirm to the page's state holder, for the picking they were opened for
// (named in their titles) whatever the page works on meanwhile. One sheet of each kind at a time: a
// second press while one opens or shows does nothing. Messages of an open sheet go to the window's
// snack bars. QML reads it as the singleton `OutboundSheets`:
// `OutboundSheets.openPack(page.controller)`.
class OutboundSheets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // The unit weight of a product code in grams; none when unknown.
  using UnitWeight = std::function<QCoro::Task<std::optional<qint64>>(QString code)>;

  struct Parts {
    UiSteps* steps = nullptr;
    SnackBarQueue* snackBars = nullptr;
    ConsumableRepository* consumables = nullptr;
    UnitWeight unitWeight;
  };

  explicit OutboundSheets(Parts parts, QObject* parent = nullptr);

  // Over the registry's window, consumable repository and product names.
  static OutboundSheets* create(QQmlEngine* qml, QJSEngine* js);

  Q_INVOKABLE void openCheck(OutboundPageController* page);
  Q_INVOKABLE void openPack(OutboundPageController* page);
  Q_INVOKABLE void askCancel(OutboundPageController* page);
  QCoro::Task<void> check(QPointer<OutboundPageController> page);
  QCoro::Task<void> pack(QPointer<OutboundPageController> page);
  // Only a yes, while the page is still shown, cancels.
  QCoro::Task<void> cancel(QPointer<OutboundPageController> page);

 private:
  void say(const QString& text);

  Parts parts_;
  InFlight open_;
};
