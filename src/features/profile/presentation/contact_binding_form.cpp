/*
 * Runs the contact-binding dialog's state. sendCode asks the repository for a verification code
 * and then starts a countdown, driven by a one-shot timer that is re-armed each second. submit
 * binds the contact with the typed code, and both actions share the submitting flag. close freezes
 * the form: it stops the timer, and answers or ticks that arrive later change nothing. Failures
 * reach notify as catalog keys.
 */
#include "features/profile/presentation/contact_binding_form.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/state/posting.h"
#include "features/profile/domain/profile_repository.h"
#include "features/profile/presentation/profile_rules.h"
#include "l10n/s.h"

ContactBindingForm::ContactBindingForm(Parts parts, bool phone, QString contact, QObject* parent)
    : QObject(parent),
      repository_(parts.repository),
      tick_(std::move(parts.tick)),
      notify_(std::move(parts.notify)),
      bound_(std::move(parts.bound)),
      phone_(phone),
      contact_(std::move(contact)) {
  // Without an injected timer the system one is used, so tick_ is never null afterwards.
  if (!tick_) tick_ = OneShotTimer::system();
  connect(tick_.get(), &OneShotTimer::timeout, this, &ContactBindingForm::onTick);
}

ContactBindingForm::~ContactBindingForm() = default;

QString ContactBindingForm::sendLabel() const {
  return countdown_ > 0 ? S::of().profileResendIn(countdown_) : S::of().profileSendCode();
}

void ContactBindingForm::sendCode() {
  detached(sendCodeTask(), QStringLiteral("Sending the verification code"));
}

void ContactBindingForm::submit() {
  detached(submitTask(), QStringLiteral("Binding the contact"));
}

void ContactBindingForm::close() {
  if (closed_) return;
  closed_ = true;
  tick_->stop();
}

void ContactBindingForm::setSubmitting(bool submitting) {
  // Once closed, the flag no longer changes, so no changed signal reaches a dialog that has gone.
  if (closed_ || submitting_ == submitting) return;
  submitting_ = submitting;
  Q_EMIT changed();
}

QCoro::Task<void> ContactBindingForm::sendCodeTask() {
  const QString contact = contact_.trimmed();
  // canSend already refuses while a send is running or the countdown has not finished.
  if (closed_ || contact.isEmpty() || !canSend()) co_return;
  CoGuard guard(this);
  setSubmitting(true);
  const Posting posting = Posting::begin();
  QString failed;
  try {
    co_await repository_.sendContactVerification(contact, phone_);
  } catch (...) {
    failed = profile_rules::currentFailureKey(QStringLiteral("sending a verification code"));
  }
  // Whether the form was destroyed or closed during the call, the answer is dropped: no message
  // and no countdown.
  if (!guard || closed_) co_return;
  setSubmitting(false);
  if (!failed.isEmpty()) {
    if (notify_) notify_(failed);
    co_return;
  }
  // Only a successful send starts the countdown; after a failure, sending is allowed again at
  // once.
  startCountdown();
}

QCoro::Task<void> ContactBindingForm::submitTask() {
  const QString contact = contact_.trimmed();
  const QString code = code_.trimmed();
  if (closed_ || submitting_ || contact.isEmpty() || code.isEmpty()) co_return;
  CoGuard guard(this);
  setSubmitting(true);
  const Posting posting = Posting::begin();
  QString failed;
  try {
    co_await repository_.bindContact(code, contact, phone_);
  } catch (...) {
    failed = profile_rules::currentFailureKey(QStringLiteral("binding a contact"));
  }
  if (!guard || closed_) co_return;
  setSubmitting(false);
  if (!failed.isEmpty()) {
    if (notify_) notify_(failed);
    co_return;
  }
  // The dialog may go at once when it hears of the success: nothing of this object is used
  // after that.
  const auto bound = bound_;
  close();
  Q_EMIT finished();
  if (bound) bound();
}

void ContactBindingForm::startCountdown() {
  countdown_ = kCountdownSeconds;
  Q_EMIT changed();
  tick_->start(kTick);
}

void ContactBindingForm::onTick() {
  if (closed_) return;
  // For example, the countdown starts at 60 and each tick lowers it by one; at 0 the timer is not
  // re-armed, and canSend turns true again.
  countdown_ -= 1;
  if (countdown_ > 0) tick_->start(kTick);
  Q_EMIT changed();
}
