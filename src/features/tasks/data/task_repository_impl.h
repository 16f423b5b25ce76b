#pragma once

#include <memory>

#include "features/tasks/domain/task_repository.h"

class ApiClient;
class ServiceRegistry;
class UserAuthCache;

// The task repository over the warehouse task service. The claiming user is read from the
// sign-in cache at each claim, never remembered.
class TaskRepositoryImpl final : public TaskRepository {
 public:
  TaskRepositoryImpl(ApiClient& api, const UserAuthCache& session);

  QCoro::Task<QList<TaskInfo>> listTasks() override;
  QCoro::Task<void> assign(qint64 taskId) override;
  QCoro::Task<void> start(qint64 taskId) override;
  QCoro::Task<void> complete(qint64 taskId) override;

 private:
  ApiClient& api_;
  const UserAuthCache& session_;
};

// Builds the repository from the ApiClient and the UserAuthCache of `registry`.
std::unique_ptr<TaskRepository> createTaskRepositoryImpl(ServiceRegistry& registry);
