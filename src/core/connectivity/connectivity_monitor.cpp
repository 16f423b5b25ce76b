/*
 * Only the presence of none decides: {wifi, none} counts as not connected.
 */
#include "core/connectivity/connectivity_monitor.h"

bool isConnected(const QList<ConnectionKind>& kinds) {
  return !kinds.contains(ConnectionKind::none);
}
