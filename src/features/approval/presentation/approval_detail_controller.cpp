#include "features/approval/presentation/approval_detail_controller.h"

#include "app_router/app_router.h"
#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/l10n/catalog_lookup.h"
#include "core/utilities/format_utils.h"
#include "features/approval/presentation/approval_page_support.h"
#include "features/approval/presentation/approval_presentation.h"
#include "l10n/s.h"

namespace ap = approval_presentation;

ApprovalDetailController::ApprovalDetailController(QObject* parent) : QObject(parent) {
  connect(&CatalogLookup::shared(), &CatalogLookup::currentLocaleChanged, this,
          &ApprovalDetailController::changed);
}

void ApprovalDetailController::setEntry(PageEntry* entry) {
  if (entry == entry_ || !entry) return;
  entry_ = entry;
  ApprovalCubit* cubit = approval_pages::branchCubitFor(entry);
  show(entry->extra().value<ApprovalInfo>(), cubit, cubit ? cubit->dictionary() : nullptr);
}

void ApprovalDetailController::show(ApprovalInfo request, ApprovalCubit* cubit,
                                    DictRepository* dictionary) {
  request_ = std::move(request);
  disconnect(cubitConnection_);
  cubit_ = cubit;
  if (cubit_)
    cubitConnection_ =
        connect(cubit_, &StateHolder::stateChanged, this, &ApprovalDetailController::changed);
  Q_EMIT changed();
  detached(loadDictionary(dictionary), QStringLiteral("approval detail labels"));
}

QCoro::Task<void> ApprovalDetailController::loadDictionary(DictRepository* dictionary) {
  CoGuard guard(this);
  DictEntries entries = co_await approval_pages::loadBizTypes(dictionary);
  if (!guard) co_return;
  entries_ = std::move(entries);
  Q_EMIT changed();
}

QColor ApprovalDetailController::rejectColor() {
  return ap::detailRejectColor();
}

QString ApprovalDetailController::statusText() const {
  return ap::detailStatusText(request_.status);
}

QColor ApprovalDetailController::statusColor() const {
  return ap::detailStatusColor(request_.status);
}

QString ApprovalDetailController::stepLine() const {
  if (request_.totalSteps <= 1) return {};
  return S::of().approvalStepProgress() + QStringLiteral(": ") + ap::stepText(request_);
}

qreal ApprovalDetailController::progress() const {
  if (request_.totalSteps <= 0) return 0;
  return qBound(0.0, qreal(request_.currentStep) / request_.totalSteps, 1.0);
}

QString ApprovalDetailController::bizTypeText() const {
  return ap::detailTypeLabel(request_.bizType, entries_, CatalogLookup::shared().currentLocale());
}

QString ApprovalDetailController::createdAtText() const {
  const QString text = request_.createdAt.value_or(QString());
  return valueOrDash(text, kEmDash);
}

QString ApprovalDetailController::summaryText() const {
  return valueOrDash(request_.summary, kEmDash);
}

void ApprovalDetailController::approve(const QString& comment) {
  decide(true, comment);
}

void ApprovalDetailController::reject(const QString& comment) {
  decide(false, comment);
}

void ApprovalDetailController::decide(bool approving, const QString& comment) {
  if (cubit_) {
    ApprovalCubit::OnRejected told = approval_pages::rejectedToast(snackBars_);
    const QString trimmed = comment.trimmed();
    detached(approving ? cubit_->approve(request_.id, trimmed, std::move(told))
                       : cubit_->reject(request_.id, trimmed, std::move(told)),
             QStringLiteral("approval decision"));
  }
  closePage();
}

void ApprovalDetailController::closePage() {
  if (!entry_ || entry_->isClosed()) return;
  AppRouter* router = entry_->router();
  if (router && router->top() == entry_) router->maybePop();
}
