/*
 * Reads the approval business types from the dictionary and builds a request's detail-page
 * location, for the approvals list and detail pages.
 */
#include "features/approval/presentation/approval_page_support.h"

#include "core/async/detached.h"
#include "core/utilities/logger.h"
#include "features/dict/domain/dict_repository.h"

namespace approval_pages {

QCoro::Task<DictEntries> loadBizTypes(DictRepository* dictionary) {
  // No repository gives an empty list rather than a failure.
  if (!dictionary) co_return DictEntries{};
  try {
    QString typeCode = QString::fromLatin1(kApprovalBizTypeCode);
    co_return co_await dictionary->listByTypeCode(std::move(typeCode));
  } catch (...) {
    // Any failure of the read is logged and swallowed, so the pages go on with no labels.
    debug(QStringLiteral("approvals: no business type labels (%1)").arg(currentExceptionText()));
  }
  co_return DictEntries{};
}

// For example, id 42 gives "/approval/detail/42".
QString detailLocation(qint64 id) {
  return QStringLiteral("/approval/detail/") + QString::number(id);
}

}  // namespace approval_pages
