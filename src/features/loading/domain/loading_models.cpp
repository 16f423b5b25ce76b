/*
 * Adds up a list's box counts through saturatingAdd and turns a status text into the operations it
 * allows; any text other than LOADING or LOADED allows none.
 */
#include "features/loading/domain/loading_models.h"

#include "core/utilities/saturating_sum.h"

int LoadingListInfo::totalBoxes() const {
  int total = 0;
  for (const LoadingLineInfo& line : lines) total = saturatingAdd(total, line.boxCount);
  return total;
}

LoadingOperations LoadingOperations::forStatus(const QString& status) {
  if (status == QLatin1String("LOADING")) return {true, true, false, true};
  if (status == QLatin1String("LOADED")) return {false, false, true, true};
  return {};
}
