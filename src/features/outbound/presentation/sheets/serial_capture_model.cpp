/*
 * Backs the serial capture dialog. setController takes the picking id and number from the
 * controller's current ready state. The text collects serials that are typed or appended from the
 * camera page, and capture sends them all in one repository call. Both actions run as detached
 * coroutines: captures_ admits one capture at a time and drives busy, while scanning_ keeps a
 * second camera page from opening. Results reach the user as the page controller's messages, and
 * captured fires only on success.
 */
#include "features/outbound/presentation/sheets/serial_capture_model.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/errors/describe_failure.h"
#include "core/input/serial_numbers.h"
#include "core/state/posting.h"
#include "core/widgets/ui_steps.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "features/serial/domain/serial_repository.h"
#include "l10n/s.h"

void OutboundSerialCaptureModel::setController(OutboundPageController* controller) {
  if (controller == controller_) return;
  controller_ = controller;
  // The picking is reset first, so a controller with no ready state or no working picking leaves
  // pickingId_ at 0, and capture then does nothing.
  pickingId_ = 0;
  pickingNumber_.clear();
  if (controller) {
    const auto* ready = std::get_if<OutboundReady>(&controller->cubit().state());
    if (ready && ready->working) {
      pickingId_ = ready->working->id;
      pickingNumber_ = ready->working->pickingNumber;
    }
  }
  Q_EMIT changed();
}

QString OutboundSerialCaptureModel::title() const {
  return S::of().outboundCaptureSnTitle(pickingNumber_);
}

void OutboundSerialCaptureModel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  Q_EMIT changed();
}

void OutboundSerialCaptureModel::capture() {
  detached(captureTask(), QStringLiteral("serial capture"));
}

void OutboundSerialCaptureModel::scanWithCamera() {
  detached(scanTask(), QStringLiteral("serial capture scan"));
}

QCoro::Task<void> OutboundSerialCaptureModel::captureTask() {
  // An empty split, a missing repository or a missing picking ends the task before anything is
  // marked busy.
  const QStringList serials = input::splitSerialNumbers(text_);
  SerialRepository* repository = controller_ ? controller_->parts().serials : nullptr;
  if (serials.isEmpty() || !repository || pickingId_ == 0) co_return;
  // A second press while a capture runs returns here; the token keeps busy set for the rest of
  // this task.
  auto running = captures_.tryBegin();
  if (!running) co_return;
  const Posting posting = Posting::begin();
  // The guard turns false if this model is destroyed during the await, so none of its signals are
  // emitted afterwards.
  auto guard = CoGuard(this);
  // The page may go while the call runs; then nobody is told.
  QPointer<OutboundPageController> page = controller_;
  try {
    co_await repository->captureOutbound(pickingId_, serials);
  } catch (...) {
    // The server's words when it refused; anything else is said in the page's language.
    const QString text = describeCallFailure(
        std::current_exception(), QStringLiteral("Serial capture"), S::of().outboundUnknown());
    if (guard && page)
      page->tell(S::of().outboundCaptureSnFailed(text), StateHolder::MessageKind::Error);
    co_return;
  }
  // Only success emits captured; text_ is left as it was in both cases, so after a failure the
  // same serials can be sent again.
  if (guard) Q_EMIT captured();
  if (page)
    page->tell(S::of().outboundCaptureSnSuccess(int(serials.size())),
               StateHolder::MessageKind::Success);
}

QCoro::Task<void> OutboundSerialCaptureModel::scanTask() {
  UiSteps* steps = controller_ ? controller_->parts().steps : nullptr;
  // While a camera page is open, nothing new is pushed.
  if (!steps || scanning_) co_return;
  auto guard = CoGuard(this);
  scanning_ = true;
  Q_EMIT changed();
  const QVariant result = co_await steps->pushForResult(QStringLiteral("/scan"), {});
  if (!guard) co_return;
  scanning_ = false;
  // Only a string result is appended as a code; any other result just ends scanning and leaves the
  // text as it was.
  if (result.typeId() == QMetaType::QString) text_ = input::appendCode(text_, result.toString());
  Q_EMIT changed();
}
