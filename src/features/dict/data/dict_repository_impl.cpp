/*
 * Answers dictionary look-ups from a per-session cache, else from the remote source, with server
 * errors mapped to the dict failures. The session is read before and after the await, so a sign-in
 * change during the call stops the answer from being cached. A thrown failure leaves the cache
 * unchanged.
 */
#include "features/dict/data/dict_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "core/errors/failure_mapping.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/transport/http/api_exception.h"
#include "core/widgets/request_generations.h"
#include "features/dict/domain/dict_failure.h"

DictRepositoryImpl::DictRepositoryImpl(std::unique_ptr<DictRemoteDataSource> remote,
                                       std::function<quint64()> session)
    : remote_(std::move(remote)), session_(std::move(session)), cacheSession_(currentSession()) {}

void DictRepositoryImpl::dropStaleCache() {
  const quint64 now = currentSession();
  if (now == cacheSession_) return;
  cache_.clear();
  cacheSession_ = now;
}

QCoro::Task<DictEntries> DictRepositoryImpl::listByTypeCode(QString typeCode) {
  dropStaleCache();
  // A cached type, even one with no entries, returns without any server call.
  if (auto it = cache_.constFind(typeCode); it != cache_.constEnd()) co_return it.value();
  const quint64 session = currentSession();
  const CoGuard guard(lifetime_);
  constexpr ServerFailures<DictUnauthorizedFailure, DictInvalidInputFailure, DictNetworkFailure,
                           DictUnknownFailure>
      mapped;
  const DictServiceV1ListDictEntryByTypeCodeResponse reply =
      co_await mapped(remote_->listByTypeCode(typeCode));
  DictEntries entries = DictRemoteDataSource::toEntryInfos(reply);
  // Once the repository is gone, its members must not be touched, so the entries are handed back
  // uncached.
  if (!guard) co_return entries;
  if (currentSession() == session) {
    // Clears entries left by an older session before this session's answer is stored.
    dropStaleCache();
    cache_.insert(typeCode, entries);
  }
  co_return entries;
}

std::unique_ptr<DictRepository> createDictRepositoryImpl(ServiceRegistry& registry) {
  return std::make_unique<DictRepositoryImpl>(
      std::make_unique<DictRemoteDataSource>(registry.get<ApiClient>().dictEntryLookup()),
      RequestGenerations::sessionOf(&registry.get<UserAuthCache>()));
}
