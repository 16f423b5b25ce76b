#include "features/approval/presentation/approval_page_support.h"

#include "app_router/app_router.h"
#include "core/async/detached.h"
#include "core/utilities/logger.h"
#include "core/widgets/snack_bar_queue.h"
#include "features/dict/domain/dict_repository.h"
#include "l10n/s.h"

namespace approval_pages {

namespace {

const QString kListRoute = QStringLiteral("approval");

ApprovalCubit* listCubitBelow(const PageStack* stack, const PageEntry* entry) {
  if (!stack) return nullptr;
  const QList<PageEntry*>& pages = stack->pages();
  qsizetype from = pages.indexOf(const_cast<PageEntry*>(entry));
  if (from < 0) from = pages.size();
  for (qsizetype i = from - 1; i >= 0; --i) {
    PageEntry* page = pages.at(i);
    if (page->shows() == kListRoute && !page->isClosed())
      return qobject_cast<ApprovalCubit*>(page->holder());
  }
  return nullptr;
}

}  // namespace

QCoro::Task<DictEntries> loadBizTypes(DictRepository* dictionary) {
  if (!dictionary) co_return DictEntries{};
  try {
    QString typeCode = QString::fromLatin1(kApprovalBizTypeCode);
    co_return co_await dictionary->listByTypeCode(std::move(typeCode));
  } catch (...) {
    debug(QStringLiteral("approvals: no business type labels (%1)").arg(currentExceptionText()));
  }
  co_return DictEntries{};
}

ApprovalCubit::OnRejected rejectedToast(QPointer<SnackBarQueue> snackBars) {
  return [snackBars](const ApprovalFailure&) {
    if (!snackBars) return;
    snackBars->hideCurrent();
    snackBars->showToast(S::of().approvalActionRejected(), SnackBarQueue::Kind::Warning);
  };
}

ApprovalCubit* branchCubitFor(PageEntry* entry) {
  if (!entry) return nullptr;
  AppRouter* router = entry->router();
  if (!router) return nullptr;
  const RouteDef* route = entry->route();
  const int branch = route ? route->branch : -1;
  PageStack* own = branch >= 0 ? router->branchStack(branch) : nullptr;
  if (own && own->pages().contains(entry)) return listCubitBelow(own, entry);
  // Pushed above the shell: the approvals branch's list, when it is open.
  if (ApprovalCubit* cubit = listCubitBelow(router->rootStack(), entry)) return cubit;
  return listCubitBelow(own, nullptr);
}

QString detailLocation(qint64 id) {
  return QStringLiteral("/approval/detail/") + QString::number(id);
}

}  // namespace approval_pages
