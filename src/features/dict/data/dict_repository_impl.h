#pragma once

#include <QHash>
#include <functional>
#include <memory>

#include "core/async/co_guard.h"
#include "features/dict/data/dict_remote_data_source.h"
#include "features/dict/domain/dict_repository.h"

class ServiceRegistry;

// Reads dictionary types from the server and keeps each one for the rest of the session: a type
// read once (an empty one too) is answered from memory. A failed read keeps nothing. The memory
// belongs to the session it was filled in: once the sign-in state changes (another user, maybe
// of another tenant), it is forgotten, and an answer that arrives after such a change is handed
// to its caller but not kept.
class DictRepositoryImpl final : public DictRepository {
 public:
  // `session` reads the sign-in cache's session generation; without one the memory lasts for
  // the repository's life.
  explicit DictRepositoryImpl(std::unique_ptr<DictRemoteDataSource> remote,
                              std::function<quint64()> session = {});

  QCoro::Task<DictEntries> listByTypeCode(QString typeCode) override;

 private:
  quint64 currentSession() const { return session_ ? session_() : 0; }
  // Forgets what another session read.
  void dropStaleCache();

  std::unique_ptr<DictRemoteDataSource> remote_;
  std::function<quint64()> session_;
  QHash<QString, DictEntries> cache_;
  quint64 cacheSession_ = 0;
  // A look-up whose answer arrives after the repository has gone (the registry torn down while
  // the call runs) hands its entries back without touching it.
  CoLifetime lifetime_;
};

// Builds the repository over the registry's ApiClient, its memory following the registry's
// UserAuthCache.
std::unique_ptr<DictRepository> createDictRepositoryImpl(ServiceRegistry& registry);
