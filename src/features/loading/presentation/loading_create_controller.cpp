/*
 * Turns the basket of scanned pickings and the typed vehicle details into a new loading list. The
 * basket's changes and messages are forwarded as this controller's busyChanged and messages.
 * submit runs submitTask detached. submitTask checks the basket, locks it while creating and calls
 * the repository. On success it marks the lists changed and emits created with the detail
 * location.
 */
#include "features/loading/presentation/loading_create_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/errors/describe_failure.h"
#include "features/loading/domain/loading_repository.h"
#include "features/loading/presentation/loading_detail_location.h"
#include "l10n/s.h"

LoadingCreateController::LoadingCreateController(LoadingPageParts parts, QObject* parent)
    : StateHolder(parent), parts_(std::move(parts)), basket_(parts_.repository, this) {
  connect(&basket_, &LoadingScanBasket::changed, this, &LoadingCreateController::busyChanged);
  connect(&basket_, &LoadingScanBasket::message, this,
          [this](const QString& text, bool error) { say(text, error); });
  // linesTitle holds a translated word, so a language change reuses busyChanged, the notify signal
  // of that property.
  connect(&S::of(), &S::languageChanged, this, &LoadingCreateController::busyChanged);
}

QString LoadingCreateController::linesTitle() const {
  return S::of().loadingLines() + QStringLiteral(" (") + QString::number(basket_.count()) +
         QLatin1Char(')');
}

void LoadingCreateController::setCreating(bool creating) {
  creating_ = creating;
  basket_.setLocked(creating);
  Q_EMIT busyChanged();
}

void LoadingCreateController::submit(const QString& vehicleNo, const QString& carrierCode,
                                     const QString& driverName, const QString& driverPhone,
                                     const QString& remark) {
  detached(submitTask({vehicleNo, carrierCode, driverName, driverPhone, remark}),
           QStringLiteral("loading list creation"));
}

QCoro::Task<void> LoadingCreateController::submitTask(LoadingCreateForm form) {
  // busy covers both a running creation and a running look-up, so a second tap, or a tap during a
  // pending scan, submits nothing.
  if (busy()) co_return;
  if (basket_.count() == 0) {
    say(S::of().loadingNeedPickings(), true);
    co_return;
  }
  if (basket_.warehouseCode().isEmpty()) {
    say(S::of().loadingNeedWarehouse(), true);
    co_return;
  }
  // Checked after the await, so nothing is touched or shown once the controller has gone.
  auto guard = CoGuard(this);
  setCreating(true);
  const Posting posting = startPosting();
  std::optional<LoadingListInfo> made;
  QString failure;
  try {
    if (!parts_.repository) throw std::logic_error("no loading repository");
    // Each typed text is trimmed; the warehouse and pickings come from the basket, not the form.
    QString carrier = form.carrierCode.trimmed();
    QString driver = form.driverName.trimmed();
    QString phone = form.driverPhone.trimmed();
    QList<qint64> pickingIds = basket_.pickingIds();
    QString remark = form.remark.trimmed();
    QString vehicle = form.vehicleNo.trimmed();
    QString warehouse = basket_.warehouseCode();
    QCoro::Task<LoadingListInfo> call = parts_.repository->createLoadingList(
        std::move(carrier), std::move(driver), std::move(phone), std::move(pickingIds),
        std::move(remark), std::move(vehicle), std::move(warehouse));
    made = co_await std::move(call);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    const std::optional<QString> reason = refusalReason(error);
    // A refusal with a reason reads as the failure text, ": ", then the reason. Any other failure
    // is described by describeCallFailure, with the same failure text as its fallback.
    failure = reason ? S::of().loadingCreateFailed() + QStringLiteral(": ") + *reason
                     : describeCallFailure(error, QStringLiteral("Loading list creation"),
                                           S::of().loadingCreateFailed());
  }
  if (!guard) co_return;
  setCreating(false);
  if (!made) {
    say(failure, true);
    co_return;
  }
  parts_.markListChanged();
  say(S::of().loadingCreateSuccess(), false);
  Q_EMIT created(loadingDetailLocation(made->id));
}
