#pragma once

#include <QString>

// Where a loading list's detail page is: "/wms/loading/detail/<id>".
inline QString loadingDetailLocation(qint64 id) {
  return QStringLiteral("/wms/loading/detail/") + QString::number(id);
}
