/*
 * Sends a dictionary look-up by type code through the injected client and turns the reply into
 * displayable entries, dropping items that have no value or no non-empty label.
 */
#include "features/dict/data/dict_remote_data_source.h"

QCoro::Task<DictServiceV1ListDictEntryByTypeCodeResponse> DictRemoteDataSource::listByTypeCode(
    QString typeCode) {
  DictServiceV1ListDictEntryByTypeCodeRequest request;
  request.typeCode = std::move(typeCode);
  co_return co_await client_.listByTypeCode(std::move(request));
}

DictEntries DictRemoteDataSource::toEntryInfos(
    const DictServiceV1ListDictEntryByTypeCodeResponse& reply) {
  DictEntries out;
  if (!reply.items) return out;
  for (const DictServiceV1DictEntry& item : *reply.items) {
    // An item with no i18n map is skipped before its labels are read, as is one whose value is
    // missing or empty.
    if (!item.entryValue || item.entryValue->isEmpty() || !item.i18n) continue;
    DictEntryInfo entry{*item.entryValue, {}};
    for (auto it = item.i18n->cbegin(); it != item.i18n->cend(); ++it) {
      const std::optional<QString>& label = it.value().entryLabel;
      if (label && !label->isEmpty()) entry.labels.insert(it.key(), *label);
    }
    if (!entry.labels.isEmpty()) out << entry;
  }
  return out;
}
