/*
 * Presents one handed-over approval request to the detail page and forwards its approve or reject
 * to the list's cubit. Each property is computed from the stored request when it is read.
 * stateChanged fires on a language change, on the cubit's changes and once the business-type
 * dictionary arrives, so bindings read the properties again. A decision is started without waiting
 * for it, and the page is finished at once.
 */
#include "features/approval/presentation/approval_detail_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/l10n/catalog_lookup.h"
#include "core/navigation/page_handle.h"
#include "core/utilities/format_utils.h"
#include "features/approval/presentation/approval_page_support.h"
#include "features/approval/presentation/approval_presentation.h"
#include "l10n/s.h"

namespace ap = approval_presentation;

ApprovalDetailController::ApprovalDetailController(ApprovalInfo request, ApprovalCubit* cubit,
                                                   ApprovalCubit::OnRejected onRejected,
                                                   PageHandle* page, QObject* parent)
    : StateHolder(parent),
      cubit_(cubit),
      onRejected_(std::move(onRejected)),
      page_(page),
      request_(std::move(request)) {
  // A language change re-emits stateChanged so worded properties such as statusText read the
  // catalog again.
  connect(&CatalogLookup::shared(), &CatalogLookup::currentLocaleChanged, this,
          &StateHolder::stateChanged);
  // Relaying the cubit's changes keeps canAct current while a decision started elsewhere runs.
  if (cubit_) connect(cubit_, &StateHolder::stateChanged, this, &StateHolder::stateChanged);
  detached(loadDictionary(cubit_ ? cubit_->dictionary() : nullptr),
           QStringLiteral("approval detail labels"));
}

QCoro::Task<void> ApprovalDetailController::loadDictionary(DictRepository* dictionary) {
  CoGuard guard(this);
  DictEntries entries = co_await approval_pages::loadBizTypes(dictionary);
  // The controller may be destroyed before the dictionary answers; then the entries are dropped.
  if (!guard) co_return;
  entries_ = std::move(entries);
  Q_EMIT stateChanged();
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
  // A total of one step or fewer gives an empty line; step 2 of 3 gives the progress label, ": ",
  // and the step text.
  if (request_.totalSteps <= 1) return {};
  return S::of().approvalStepProgress() + QStringLiteral(": ") + ap::stepText(request_);
}

qreal ApprovalDetailController::progress() const {
  // A total of zero or less gives 0 instead of dividing by zero; step 2 of 3 gives about 0.67,
  // clamped to the range 0 to 1.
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
  // When canAct is false the decision is skipped, but the page is still finished below.
  if (canAct()) {
    ApprovalCubit::OnRejected told = onRejected_;
    const QString trimmed = comment.trimmed();
    detached(approving ? cubit_->approve(request_.id, trimmed, std::move(told))
                       : cubit_->reject(request_.id, trimmed, std::move(told)),
             QStringLiteral("approval decision"));
  }
  // The page closes without waiting for the decision; a refusal reaches the user only through
  // onRejected.
  if (page_) page_->finish({});
}
