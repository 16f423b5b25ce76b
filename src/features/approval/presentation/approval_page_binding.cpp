#include <QPointer>

#include "app_router/app_router.h"
#include "app_router/page_binding.h"
#include "app_router/page_entry.h"
#include "core/async/detached.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/widgets/app_window.h"
#include "features/approval/domain/approval_repository.h"
#include "features/approval/presentation/approval_detail_controller.h"
#include "features/approval/presentation/approval_page_controller.h"
#include "features/approval/presentation/approval_page_support.h"
#include "features/dict/domain/dict_repository.h"

namespace {

// The approvals list whose detail page opens next: the one made last, or the one that opened
// the detail. Both bindings read it, so the detail acts through that list's cubit and a refused
// decision is told through that list's page, which stays open beneath it.
QPointer<ApprovalPageController>& deciderList() {
  static QPointer<ApprovalPageController> list;
  return list;
}

std::unique_ptr<StateHolder> makeListPage(PageEntry& entry) {
  auto cubit = std::make_unique<ApprovalCubit>(locate<ApprovalRepository>(),
                                               ApprovalCubit::kPageSize, &locate<DictRepository>());
  AppWindow* window = ServiceRegistry::current().find<AppWindow>();
  QPointer<AppRouter> router = entry.router();
  // The page opening a detail, known once it is made.
  auto opener = std::make_shared<QPointer<ApprovalPageController>>();
  auto open = [router, opener](const ApprovalInfo& request) {
    if (!router) return;
    deciderList() = *opener;
    detached(
        [](QPointer<AppRouter> to, ApprovalInfo info) -> QCoro::Task<void> {
          QString location = approval_pages::detailLocation(info.id);
          QVariant extra = QVariant::fromValue(info);
          co_await to->pushForResult(std::move(location), std::move(extra));
        }(router, request),
        QStringLiteral("approval detail"));
  };
  auto page = std::make_unique<ApprovalPageController>(
      std::move(cubit), window ? window->uiSteps() : nullptr, std::move(open));
  *opener = page.get();
  deciderList() = page.get();
  return page;
}

// The approvals list: a new ApprovalPageController over its own ApprovalCubit for each visit,
// loaded at once. The detail page above it acts through the same cubit.
const PageBindingRegistration approvalPage(
    QStringLiteral("approval"),
    PageBinding{AppUrls::url(AppUrls::ApprovalPage),
                makeListPage,
                [](QObject& holder, PageEntry&) {
                  if (auto* page = qobject_cast<ApprovalPageController*>(&holder))
                    detached(page->cubit()->load(), QStringLiteral("approval load"));
                },
                {},
                {}});

// The detail of the request handed over by the list; without it the router shows the list.
const PageBindingRegistration approvalDetailPage(
    QStringLiteral("approvalDetail"),
    PageBinding{AppUrls::url(AppUrls::ApprovalDetailPage),
                [](PageEntry& entry) -> std::unique_ptr<StateHolder> {
                  ApprovalPageController* list = deciderList();
                  if (list && list->isClosed()) list = nullptr;
                  return std::make_unique<ApprovalDetailController>(
                      entry.extra().value<ApprovalInfo>(), list ? list->cubit() : nullptr,
                      list ? list->rejectionNotice() : ApprovalCubit::OnRejected{}, &entry);
                },
                {},
                {},
                [](const QVariant& extra) {
                  return extra.metaType() == QMetaType::fromType<ApprovalInfo>();
                }});

}  // namespace
