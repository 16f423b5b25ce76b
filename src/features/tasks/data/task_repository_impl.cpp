/*
 * Implements TaskRepository over the ApiClient's warehouse task service. Each method builds one
 * request, awaits it, and lets any thrown failure reach the caller. The stored ApiClient and
 * UserAuthCache are references, so both must outlive the repository.
 */
#include "features/tasks/data/task_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/warehouse_task.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/tasks/data/task_dto.h"

TaskRepositoryImpl::TaskRepositoryImpl(ApiClient& api, const UserAuthCache& session)
    : api_(api), session_(session) {}

QCoro::Task<QList<TaskInfo>> TaskRepositoryImpl::listTasks() {
  PaginationPagingRequest paging;
  // Only page 1 of kPageSize (20) tasks is ever requested.
  paging.page = 1;
  paging.pageSize = kPageSize;
  const WtServiceV1ListWarehouseTaskResponse reply =
      co_await api_.warehouseTaskService().list(paging);
  QList<TaskInfo> tasks;
  // A reply without items gives an empty list.
  for (const WtServiceV1WarehouseTask& dto :
       reply.items.value_or(QList<WtServiceV1WarehouseTask>()))
    tasks.append(task_dto::fromDto(dto));
  co_return tasks;
}

QCoro::Task<void> TaskRepositoryImpl::assign(qint64 taskId) {
  WtServiceV1AssignWarehouseTaskRequest request;
  request.id = taskId;
  // Whoever is signed in now claims it; without a user the server decides what 0 means.
  request.assigneeUserId = session_.userId().value_or(0);
  co_await api_.warehouseTaskService().assign(request);
}

QCoro::Task<void> TaskRepositoryImpl::start(qint64 taskId) {
  WtServiceV1StartWarehouseTaskRequest request;
  request.id = taskId;
  co_await api_.warehouseTaskService().start(request);
}

QCoro::Task<void> TaskRepositoryImpl::complete(qint64 taskId) {
  WtServiceV1CompleteWarehouseTaskRequest request;
  request.id = taskId;
  co_await api_.warehouseTaskService().complete(request);
}

std::unique_ptr<TaskRepository> createTaskRepositoryImpl(ServiceRegistry& registry) {
  // Both services are taken by reference from `registry`, which must keep them alive.
  return std::make_unique<TaskRepositoryImpl>(registry.get<ApiClient>(),
                                              registry.get<UserAuthCache>());
}
