/*
 * Only emptiness is checked, so a name made only of blanks still counts as present.
 */
#include "features/profile/domain/profile_info.h"

#include "core/utilities/format_utils.h"

QString ProfileInfo::displayName() const {
  for (const QString* name : {&nickname, &realname, &username}) {
    if (!name->isEmpty()) return *name;
  }
  return kEmDash.toString();
}
