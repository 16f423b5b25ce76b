/*
 * The multi-factor page's state holder: reload, startEnroll, submitCode, generateBackupCodes and
 * disable each start a detached task that first takes the single in-flight slot. The task then
 * runs its steps through loadingCall, which turns loading on, awaits a repository call that yields
 * a state change, and publishes that change or the failure text. The repository is made from Parts
 * at its first use. After each await, a CoGuard and shown() decide whether anything may still be
 * published. Confirming an enrolment chains three steps: confirm, issue backup codes, then read
 * the status again.
 */
#include "features/mfa/presentation/mfa_page_controller.h"

#include <QPointer>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/errors/describe_failure.h"
#include "core/widgets/ui_steps.h"
#include "features/mfa/domain/mfa_repository.h"
#include "l10n/s.h"

MfaPageController::MfaPageController(Parts parts, QObject* parent)
    : StateHolder(parent), parts_(std::move(parts)) {
  // errorText and successText are looked up in the catalog of the current language, so
  // textsChanged follows both every state change and every language change.
  connect(this, &StateHolder::stateChanged, this, &MfaPageController::textsChanged);
  connect(&S::of(), &S::languageChanged, this, &MfaPageController::textsChanged);
}

MfaPageController::~MfaPageController() {
  // Drops the language connection before the object goes, then closes the holder so that no step
  // still awaiting can publish.
  MfaPageController::close();
}

void MfaPageController::close() {
  // Removes every connection from the catalog to this object, which includes the languageChanged
  // one made in the constructor.
  disconnect(&S::of(), nullptr, this, nullptr);
  StateHolder::close();
}

MfaRepository& MfaPageController::repository() {
  // The factory runs at the first call that needs the repository, so a page opened and closed
  // without any call builds none.
  if (!repository_) repository_ = parts_.makeRepository();
  return *repository_;
}

// Copies the current state, applies the change to the copy and publishes the result.
void MfaPageController::update(const Change& change) {
  MfaPageState next = state();
  change(next);
  state_.publish(std::move(next));
}

QStringList MfaPageController::backupCodes() const {
  // hasBackupCodes also requires enabled, so codes still held in the state are hidden once the
  // status reads disabled.
  return hasBackupCodes() ? state().backupCodes->codes : QStringList();
}

QString MfaPageController::errorText() const {
  const auto& error = state().error;
  if (!error) return {};
  // A message from the server wins over the key; the key is translated at read time, so a language
  // change retranslates it.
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

QString MfaPageController::codeFieldText(const QString& typed) const {
  return mfa_rules::codeFieldText(typed);
}

bool MfaPageController::submitCode(const QString& fieldText) {
  const std::optional<QString> code = mfa_rules::submittableCode(fieldText);
  // False means nothing was sent: the trimmed text is not six characters, the page is closed,
  // another operation holds the slot, or no enrolment is pending.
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

QCoro::Task<bool> MfaPageController::loadingCall(std::function<QCoro::Task<Change>()> call,
                                                 QString what, bool clearError) {
  // Taken before the first await; after an await it tells whether this object still exists.
  CoGuard guard(this);
  update([clearError](MfaPageState& s) {
    s.loading = true;
    // Only an operation's first step clears the error, so a failure of an earlier step survives
    // the later ones.
    if (clearError) s.error.reset();
  });
  Change change;
  std::optional<mfa_rules::FailureText> failed;
  try {
    change = co_await call();
  } catch (...) {
    // currentFailure reads the exception being handled, so it has to run inside this catch block.
    failed = mfa_rules::currentFailure(what);
  }
  // Gone or closed: nothing is published, not even loading off, and false stops any follow-up
  // step.
  if (!guard || !shown()) co_return false;
  // A failure keeps everything else as it was.
  update([&](MfaPageState& s) {
    s.loading = false;
    // Empty when the call threw.
    if (change) change(s);
    if (failed) s.error = failed;
  });
  co_return !failed;
}

QCoro::Task<void> MfaPageController::readStatus(bool clearError) {
  std::function<QCoro::Task<Change>()> call = [this]() -> QCoro::Task<Change> {
    const MfaStatus status = co_await repository().getStatus();
    co_return [status](MfaPageState& s) { s.status = status; };
  };
  co_await loadingCall(std::move(call), QStringLiteral("reading the status"), clearError);
}

QCoro::Task<void> MfaPageController::reloadTask() {
  if (!shown()) co_return;
  // An empty scope means another operation runs; the scope is held until the task returns, which
  // frees the slot.
  auto running = inFlight_.tryBegin();
  if (!running) co_return;
  co_await readStatus(true);
}

QCoro::Task<void> MfaPageController::startEnrollTask() {
  if (!shown()) co_return;
  auto running = inFlight_.tryBegin();
  if (!running) co_return;
  const Posting posting = startPosting();
  std::function<QCoro::Task<Change>()> call = [this]() -> QCoro::Task<Change> {
    const MfaEnrollStart started = co_await repository().startEnroll();
    co_return [started](MfaPageState& s) { s.pending = started; };
  };
  co_await loadingCall(std::move(call), QStringLiteral("starting the enrolment"), true);
}

QCoro::Task<void> MfaPageController::confirmEnrollTask(QString code) {
  // Checked again because the tests call the task directly, without submitCode's checks.
  if (!shown() || !state().pending) co_return;
  auto running = inFlight_.tryBegin();
  if (!running) co_return;
  const Posting posting = startPosting();
  CoGuard guard(this);
  // Copied before the call because the confirm step's change resets pending.
  const QString operationId = state().pending->operationId;
  // Codes follow the confirmation at once. The enrolment stands once the server took the code,
  // so the status is read again whether or not the codes came; a failure to issue them stays
  // shown beside the success.
  std::function<QCoro::Task<Change>()> confirm = [this, operationId,
                                                  code]() -> QCoro::Task<Change> {
    co_await repository().confirmEnroll(operationId, code);
    co_return [](MfaPageState& s) {
      s.pending.reset();
      s.successKey = QStringLiteral("mfaEnrollSuccess");
    };
  };
  const bool confirmed =
      co_await loadingCall(std::move(confirm), QStringLiteral("confirming the enrolment"), true);
  // A refused or failed confirmation ends here with pending kept, so another code can be typed.
  if (!guard || !confirmed) co_return;
  std::function<QCoro::Task<Change>()> issue = [this]() -> QCoro::Task<Change> {
    const MfaBackupCodes codes = co_await repository().generateBackupCodes();
    co_return [codes](MfaPageState& s) { s.backupCodes = codes; };
  };
  co_await loadingCall(std::move(issue), QStringLiteral("issuing backup codes"), false);
  // A failure to issue the codes does not stop the status read below.
  if (!guard || !shown()) co_return;
  // clearError false keeps a failure from issuing codes on screen beside the enrolment success.
  co_await readStatus(false);
}

QCoro::Task<void> MfaPageController::generateBackupCodesTask() {
  if (!shown()) co_return;
  auto running = inFlight_.tryBegin();
  if (!running) co_return;
  const Posting posting = startPosting();
  std::function<QCoro::Task<Change>()> call = [this]() -> QCoro::Task<Change> {
    const MfaBackupCodes codes = co_await repository().generateBackupCodes();
    co_return [codes](MfaPageState& s) { s.backupCodes = codes; };
  };
  co_await loadingCall(std::move(call), QStringLiteral("issuing backup codes"), true);
}

QCoro::Task<void> MfaPageController::disableTask() {
  // Without UiSteps the question cannot be asked, so nothing is disabled.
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
    // A dialog that throws leaves confirmed false, so nothing is disabled and the failure is only
    // reported.
    confirmed = co_await parts_.ui->confirm(std::move(question));
  } catch (...) {
    reportUnexpectedFailure(std::current_exception(), QStringLiteral("The disable question"));
  }
  // A cancel ends the task with nothing published; the slot is freed on return.
  if (!guard || !shown() || !confirmed) co_return;
  const Posting posting = startPosting();
  std::function<QCoro::Task<Change>()> call = [this]() -> QCoro::Task<Change> {
    co_await repository().disable();
    co_return [](MfaPageState& s) {
      s.successKey = QStringLiteral("mfaDisableSuccess");
      s.backupCodes.reset();
    };
  };
  const bool disabled =
      co_await loadingCall(std::move(call), QStringLiteral("disabling multi-factor sign-in"), true);
  if (!guard || !disabled) co_return;
  // Reads the status so that enabled follows the server, keeping the success text.
  co_await readStatus(false);
}
