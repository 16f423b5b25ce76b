#include "app_router/page_binding.h"
#include "core/async/detached.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/tasks/domain/task_repository.h"
#include "features/tasks/presentation/task_cubit.h"
#include "features/tasks/presentation/task_page_controller.h"

namespace {

// The task page: a TaskPageController over a new TaskCubit on the registry's task repository
// for each visit, loaded once when it is made (the page itself does not load again).
const PageBindingRegistration tasksPage(
    QStringLiteral("tasks"),
    PageBinding{AppUrls::url(AppUrls::TaskPage),
                [](PageEntry&) -> std::unique_ptr<StateHolder> {
                  return std::make_unique<TaskPageController>(std::make_unique<TaskCubit>(
                      locate<TaskRepository>(),
                      RequestGenerations::sessionOf(&locate<UserAuthCache>())));
                },
                [](QObject& holder, PageEntry&) {
                  if (auto* page = qobject_cast<TaskPageController*>(&holder))
                    page->cubit()->reload();
                },
                {},
                {}});

}  // namespace
