#pragma once

#include <qcoro/qcorotask.h>

#include "features/approval/presentation/approval_cubit.h"
#include "features/dict/domain/dict_models.h"

// What the approvals list and detail pages share.
namespace approval_pages {

// The business types' dictionary entries; none when there is no dictionary or it cannot be read
// (the pages then show the codes or their fixed names).
QCoro::Task<DictEntries> loadBizTypes(DictRepository* dictionary);

// The location of a request's detail page.
QString detailLocation(qint64 id);

}  // namespace approval_pages
