#pragma once

#include <qcoro/qcorotask.h>

#include "api/app/service/v1/dict.h"
#include "features/dict/domain/dict_models.h"

// The dictionary look-up call and the reading of its reply.
class DictRemoteDataSource {
 public:
  explicit DictRemoteDataSource(DictEntryLookupClient& client) : client_(client) {}

  QCoro::Task<DictServiceV1ListDictEntryByTypeCodeResponse> listByTypeCode(QString typeCode);

  // The entries that can be shown, in reply order: an entry needs a value and at least one
  // non-empty label; empty labels are left out.
  static DictEntries toEntryInfos(const DictServiceV1ListDictEntryByTypeCodeResponse& reply);

 private:
  DictEntryLookupClient& client_;
};
