#include <QPointer>
#include <QTimer>

#include "app_router/page_binding.h"
#include "app_router/page_entry.h"
#include "core/async/detached.h"
#include "core/navigation/app_urls.h"
#include "core/navigation/return_refresh_notifier.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/wave/domain/wave_repository.h"
#include "features/wave/presentation/wave_cubit.h"

namespace {

std::unique_ptr<WaveCubit> makeCubit() {
  return std::make_unique<WaveCubit>(locate<WaveRepository>(),
                                     RequestGenerations::sessionOf(&locate<UserAuthCache>()));
}

// The wave list: a new WaveCubit for each visit, loaded at once, and loaded again whenever a
// detail page above it has closed.
const PageBindingRegistration wavePage(
    QStringLiteral("wave"),
    PageBinding{AppUrls::url(AppUrls::WavePage),
                [](PageEntry&) -> std::unique_ptr<StateHolder> {
                  std::unique_ptr<WaveCubit> cubit = makeCubit();
                  WaveCubit* holder = cubit.get();
                  QObject::connect(&locate<ReturnRefreshNotifier>(),
                                   &ReturnRefreshNotifier::valueChanged, holder, [holder] {
                                     if (!holder->isClosed())
                                       detached(holder->load(), QStringLiteral("wave reload"));
                                   });
                  return cubit;
                },
                [](QObject& holder, PageEntry&) {
                  detached(static_cast<WaveCubit&>(holder).load(), QStringLiteral("wave load"));
                },
                {},
                {}});

// One wave: a WaveCubit of its own, which the page tells to read the wave. When the page leaves,
// the list beneath is told to reload once the leaving has been drawn.
const PageBindingRegistration waveDetailPage(
    QStringLiteral("waveDetail"),
    PageBinding{AppUrls::url(AppUrls::WaveDetailPage),
                [](PageEntry& entry) -> std::unique_ptr<StateHolder> {
                  QPointer<ReturnRefreshNotifier> notifier = &locate<ReturnRefreshNotifier>();
                  QObject::connect(&entry, &PageEntry::closedChanged, notifier, [notifier] {
                    QTimer::singleShot(0, notifier, [notifier] {
                      if (notifier) notifier->fire();
                    });
                  });
                  return makeCubit();
                },
                {},
                {},
                {}});

}  // namespace
