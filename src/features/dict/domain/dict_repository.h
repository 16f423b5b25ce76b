#pragma once

#include <qcoro/qcorotask.h>

#include "features/dict/domain/dict_models.h"

// The server's dictionary of coded values; the registry key of the dictionary repository.
class DictRepository {
 public:
  virtual ~DictRepository() = default;

  // The displayable entries of one type code, in the server's order. Throws a DictFailure for a
  // failed call; any other error (a reply that cannot be read) passes out as it is.
  virtual QCoro::Task<DictEntries> listByTypeCode(QString typeCode) = 0;
};

// The one type code the application reads: the business types of approval requests.
inline constexpr char kApprovalBizTypeCode[] = "APPROVAL_BIZ_TYPE";
