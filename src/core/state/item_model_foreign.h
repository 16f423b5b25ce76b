#pragma once

#include <QtQml/qqml.h>
#include <QAbstractItemModel>

// Describes Qt's item-model base to the QML tools, so that they know what every list model of
// the module inherits (the QML modules installed with Qt 6.4 here do not describe it).
struct QAbstractItemModelForeign {
  Q_GADGET
  QML_FOREIGN(QAbstractItemModel)
  QML_ANONYMOUS
};
