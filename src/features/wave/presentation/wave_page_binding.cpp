#include <QPointer>

#include "app_router/app_router.h"
#include "app_router/page_binding.h"
#include "app_router/page_entry.h"
#include "app_router/queue_watch.h"
#include "core/async/detached.h"
#include "core/navigation/app_urls.h"
#include "core/navigation/return_refresh_notifier.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/widgets/app_window.h"
#include "features/wave/data/wave_repository_impl.h"
#include "features/wave/domain/wave_repository.h"
#include "features/wave/presentation/wave_detail_controller.h"
#include "features/wave/presentation/wave_page_controller.h"
#include "features/wave/presentation/wave_presentation.h"

namespace {

std::unique_ptr<WaveCubit> makeCubit() {
  return std::make_unique<WaveCubit>(locate<WaveRepository>(),
                                     RequestGenerations::sessionOf(&locate<UserAuthCache>()));
}

UiSteps* windowSteps() {
  AppWindow* window = ServiceRegistry::current().find<AppWindow>();
  return window ? window->uiSteps() : nullptr;
}

// The wave list: a new WavePageController over its own WaveCubit for each visit, loaded at once,
// and loaded again whenever a detail page above it has closed. It follows the waves' steps
// through the offline queue.
const PageBindingRegistration wavePage(
    QStringLiteral("wave"),
    PageBinding{AppUrls::url(AppUrls::WavePage),
                [](PageEntry& entry) -> std::unique_ptr<StateHolder> {
                  QPointer<AppRouter> router = entry.router();
                  auto page =
                      std::make_unique<WavePageController>(makeCubit(), [router](qint64 id) {
                        if (router) router->go(wave_presentation::detailLocation(id));
                      });
                  WavePageController* holder = page.get();
                  locate<ReturnRefreshNotifier>().reloadWhileOpen(
                      *holder, [holder] { holder->reloadOnReturn(); });
                  followQueue(*holder, {WaveRepositoryImpl::kRun, WaveRepositoryImpl::kCancel});
                  return page;
                },
                [](QObject& holder, PageEntry&) {
                  if (auto* page = qobject_cast<WavePageController*>(&holder)) page->reload();
                },
                {},
                {}});

// One wave: a WaveDetailController over a WaveCubit of its own; the page starts the read. When
// the page leaves, the list beneath is told to reload once the leaving has been drawn. It follows
// the wave's steps through the offline queue.
const PageBindingRegistration waveDetailPage(
    QStringLiteral("waveDetail"),
    PageBinding{AppUrls::url(AppUrls::WaveDetailPage),
                [](PageEntry& entry) -> std::unique_ptr<StateHolder> {
                  locate<ReturnRefreshNotifier>().fireWhenLeft(entry);
                  QPointer<AppRouter> router = entry.router();
                  auto controller = std::make_unique<WaveDetailController>(
                      makeCubit(), entry.id(), windowSteps(), [router](const QString& location) {
                        // Stacked above the wave, so going back comes to it again.
                        if (!router) return;
                        detached(
                            [](QPointer<AppRouter> to, QString at) -> QCoro::Task<void> {
                              co_await to->pushForResult(std::move(at), QVariant());
                            }(router, location),
                            QStringLiteral("wave member"));
                      });
                  followQueue(*controller, {WaveRepositoryImpl::kRun, WaveRepositoryImpl::kCancel});
                  return controller;
                },
                {},
                {},
                {}});

}  // namespace
