#include "features/mfa/presentation/mfa_page_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/widgets/ui_steps.h"
#include "features/mfa/domain/mfa_repository.h"
#include "l10n/s.h"

MfaPageController::MfaPageController(Parts parts, QObject* parent)
    : StateHolder(parent), parts_(std::move(parts)) {
  connect(this, &StateHolder::stateChanged, this, &MfaPageController::textsChanged);
  connect(&S::of(), &S::languageChanged, this, &MfaPageController::textsChanged);
}

MfaPageController::~MfaPageController() {
  MfaPageController::close();
}

void MfaPageController::close() {
  disconnect(&S::of(), nullptr, this, nullptr);
  StateHolder::close();
}

MfaRepository& MfaPageController::repository() {
  if (!repository_) repository_ = parts_.makeRepository();
  return *repository_;
}

void MfaPageController::update(const std::function<void(MfaPageState&)>& change) {
  MfaPageState next = state();
  change(next);
  state_.publish(std::move(next));
}

QStringList MfaPageController::backupCodes() const {
  return hasBackupCodes() ? state().backupCodes->codes : QStringList();
}

QString MfaPageController::errorText() const {
  const auto& error = state().error;
  if (!error) return {};
  return error->message.isEmpty() ? S::of().byKey(error->key) : error->message;
}

QString MfaPageController::successText() const {
  return state().successKey.isEmpty() ? QString() : S::of().byKey(state().successKey);
}

int MfaPageController::codeLength() const {
  return mfa_rules::kCodeLength;
}

void MfaPageController::reload() {
  detached(reloadTask(), QStringLiteral("Reading the multi-factor status"));
}

void MfaPageController::startEnroll() {
  detached(startEnrollTask(), QStringLiteral("Starting the enrolment"));
}

bool MfaPageController::submitCode(const QString& fieldText) {
  const std::optional<QString> code = mfa_rules::submittableCode(fieldText);
  if (!code || !shown() || inFlight_.any() || !state().pending) return false;
  detached(confirmEnrollTask(*code), QStringLiteral("Confirming the enrolment"));
  return true;
}

void MfaPageController::generateBackupCodes() {
  detached(generateBackupCodesTask(), QStringLiteral("Issuing backup codes"));
}

void MfaPageController::disable() {
  detached(disableTask(), QStringLiteral("Disabling multi-factor sign-in"));
}

QCoro::Task<void> MfaPageController::readStatus() {
  CoGuard guard(this);
  update([](MfaPageState& s) { s.loading = true; });
  std::optional<MfaStatus> status;
  std::optional<mfa_rules::FailureText> failed;
  try {
    status = co_await repository().getStatus();
  } catch (...) {
    failed = mfa_rules::currentFailure(QStringLiteral("reading the status"));
  }
  if (!guard || !shown()) co_return;
  update([&](MfaPageState& s) {
    s.loading = false;
    if (status) s.status = status;
    if (failed) s.error = failed;
  });
}

QCoro::Task<void> MfaPageController::reloadTask() {
  if (!shown()) co_return;
  auto running = inFlight_.tryBegin();
  if (!running) co_return;
  co_await readStatus();
}

QCoro::Task<void> MfaPageController::startEnrollTask() {
  if (!shown()) co_return;
  auto running = inFlight_.tryBegin();
  if (!running) co_return;
  CoGuard guard(this);
  update([](MfaPageState& s) {
    s.loading = true;
    s.error.reset();
  });
  std::optional<MfaEnrollStart> started;
  std::optional<mfa_rules::FailureText> failed;
  try {
    started = co_await repository().startEnroll();
  } catch (...) {
    failed = mfa_rules::currentFailure(QStringLiteral("starting the enrolment"));
  }
  if (!guard || !shown()) co_return;
  update([&](MfaPageState& s) {
    s.loading = false;
    if (started) s.pending = started;
    if (failed) s.error = failed;
  });
}

QCoro::Task<void> MfaPageController::confirmEnrollTask(QString code) {
  if (!shown() || !state().pending) co_return;
  auto running = inFlight_.tryBegin();
  if (!running) co_return;
  CoGuard guard(this);
  const QString operationId = state().pending->operationId;
  update([](MfaPageState& s) { s.loading = true; });
  std::optional<MfaBackupCodes> codes;
  std::optional<mfa_rules::FailureText> failed;
  try {
    MfaRepository& repo = repository();
    co_await repo.confirmEnroll(operationId, code);
    if (guard && shown()) codes = co_await repo.generateBackupCodes();
  } catch (...) {
    failed = mfa_rules::currentFailure(QStringLiteral("confirming the enrolment"));
  }
  if (!guard || !shown()) co_return;
  if (failed) {
    // The enrolment card stays and the status is not read again: the codes were not issued.
    update([&](MfaPageState& s) {
      s.loading = false;
      s.error = failed;
    });
    co_return;
  }
  update([&](MfaPageState& s) {
    s.pending.reset();
    s.backupCodes = codes;
    s.successKey = QStringLiteral("mfaEnrollSuccess");
  });
  co_await readStatus();
}

QCoro::Task<void> MfaPageController::generateBackupCodesTask() {
  if (!shown()) co_return;
  auto running = inFlight_.tryBegin();
  if (!running) co_return;
  CoGuard guard(this);
  update([](MfaPageState& s) { s.loading = true; });
  std::optional<MfaBackupCodes> codes;
  std::optional<mfa_rules::FailureText> failed;
  try {
    codes = co_await repository().generateBackupCodes();
  } catch (...) {
    failed = mfa_rules::currentFailure(QStringLiteral("issuing backup codes"));
  }
  if (!guard || !shown()) co_return;
  update([&](MfaPageState& s) {
    s.loading = false;
    if (codes) s.backupCodes = codes;
    if (failed) s.error = failed;
  });
}

QCoro::Task<void> MfaPageController::disableTask() {
  if (!shown() || !parts_.ui) co_return;
  // Held through the question, so a second click cannot open a second dialog.
  auto running = inFlight_.tryBegin();
  if (!running) co_return;
  CoGuard guard(this);
  ConfirmRequest question;
  question.title = S::of().mfaDisable();
  question.text = S::of().mfaDisable();
  question.confirmText = S::of().commonOk();
  question.cancelText = S::of().commonCancel();
  bool confirmed = false;
  try {
    confirmed = co_await parts_.ui->confirm(std::move(question));
  } catch (...) {
    mfa_rules::mfaLog().f(QStringLiteral("the disable question failed"), currentExceptionText());
  }
  if (!guard || !shown() || !confirmed) co_return;
  update([](MfaPageState& s) { s.loading = true; });
  std::optional<mfa_rules::FailureText> failed;
  try {
    co_await repository().disable();
  } catch (...) {
    failed = mfa_rules::currentFailure(QStringLiteral("disabling multi-factor sign-in"));
  }
  if (!guard || !shown()) co_return;
  if (failed) {
    update([&](MfaPageState& s) {
      s.loading = false;
      s.error = failed;
    });
    co_return;
  }
  update([](MfaPageState& s) {
    s.successKey = QStringLiteral("mfaDisableSuccess");
    s.backupCodes.reset();
  });
  co_await readStatus();
}
