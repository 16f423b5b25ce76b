#include "app_router/page_binding.h"
#include "core/async/detached.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "features/approval/domain/approval_repository.h"
#include "features/approval/presentation/approval_cubit.h"
#include "features/dict/domain/dict_repository.h"

namespace {

// The approvals list: the branch's one ApprovalCubit, loaded at once. The detail page above it
// acts through the same holder.
const PageBindingRegistration approvalPage(
    QStringLiteral("approval"),
    PageBinding{
        AppUrls::url(AppUrls::ApprovalPage),
        [](PageEntry&) -> std::unique_ptr<StateHolder> {
          return std::make_unique<ApprovalCubit>(
              locate<ApprovalRepository>(), ApprovalCubit::kPageSize, &locate<DictRepository>());
        },
        [](QObject& holder, PageEntry&) {
          detached(static_cast<ApprovalCubit&>(holder).load(), QStringLiteral("approval load"));
        },
        {},
        {}});

// The detail of the request handed over by the list; without it the router shows the list.
const PageBindingRegistration approvalDetailPage(
    QStringLiteral("approvalDetail"),
    PageBinding{AppUrls::url(AppUrls::ApprovalDetailPage), {}, {}, {}, [](const QVariant& extra) {
                  return extra.metaType() == QMetaType::fromType<ApprovalInfo>();
                }});

}  // namespace
