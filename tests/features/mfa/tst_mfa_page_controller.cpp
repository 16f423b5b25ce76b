/*
 * Tests MfaPageController against a fake repository and fake UI steps, with no window. Fixture
 * wraps the fake in a Forwarding repository made by the controller's factory and counts
 * stateChanged signals to check when state is published. The tests cover the code rule and the
 * field text, the enrol, confirm, backup codes and status reload sequence, and the mapping of
 * failures to localized texts. They also cover how long error text lasts, one operation at a time,
 * and a page closed or destroyed mid-call. The fake's hold and release stop a call and finish it
 * later by its index in the fake's call list.
 */
#include <QtTest>
#include <stdexcept>

#include "core/l10n/app_localization_delegate.h"
#include "core/transport/http/api_exception.h"
#include "features/mfa/presentation/mfa_page_controller.h"
#include "features/mfa/presentation/mfa_rules.h"
#include "l10n/s.h"
#include "support/mfa/fake_mfa_repository.h"
#include "support/session/await_task.h"
#include "support/widgets/fake_ui_steps.h"

namespace {

// Hands the controller a repository that forwards to the fixture's fake, so the fake outlives
// a controller destroyed mid-call.
class Forwarding final : public MfaRepository {
 public:
  explicit Forwarding(FakeMfaRepository& fake) : fake_(fake) {}
  QCoro::Task<MfaStatus> getStatus() override { return fake_.getStatus(); }
  QCoro::Task<MfaEnrollStart> startEnroll() override { return fake_.startEnroll(); }
  QCoro::Task<void> confirmEnroll(QString id, QString code) override {
    return fake_.confirmEnroll(std::move(id), std::move(code));
  }
  QCoro::Task<MfaBackupCodes> generateBackupCodes() override { return fake_.generateBackupCodes(); }
  QCoro::Task<void> disable() override { return fake_.disable(); }

 private:
  FakeMfaRepository& fake_;
};

// Members are destroyed in reverse order, so the controller goes first and the fake and the UI
// steps outlive it.
struct Fixture {
  FakeMfaRepository repository;
  FakeUiSteps ui;
  std::unique_ptr<MfaPageController> controller;
  // Number of stateChanged signals seen, used to prove that an action published nothing.
  int published = 0;

  Fixture() {
    // Every repository the controller asks the factory for forwards to the same fake, so calls and
    // failures stay visible to the test.
    MfaPageController::Parts parts{[this] { return std::make_unique<Forwarding>(repository); },
                                   &ui};
    controller = std::make_unique<MfaPageController>(std::move(parts));
    // Connected without a context object; the connection ends when the controller is destroyed.
    QObject::connect(controller.get(), &StateHolder::stateChanged, [this] { ++published; });
  }
  MfaPageController& c() { return *controller; }

  // The page opened, an enrolment started.
  void enrolmentPending() {
    // The page's opening status read comes first, as when the page opens, and is the first entry
    // in the fake's calls.
    awaitTask(c().reloadTask());
    awaitTask(c().startEnrollTask());
    QVERIFY(c().enrollPending());
  }
  // The page opened with multi-factor sign-in on and backup codes issued.
  void enabledWithCodes() {
    // Set before the reload so the controller reads multi-factor sign-in as on.
    repository.status.enabled = true;
    awaitTask(c().reloadTask());
    awaitTask(c().generateBackupCodesTask());
    QVERIFY(c().hasBackupCodes());
  }
};

// Wraps an ApiException as an exception_ptr so data rows and the fake can store it and rethrow it
// later.
std::exception_ptr apiFailure(int status, const QString& message, ApiExceptionCategory category) {
  return std::make_exception_ptr(ApiException(status, message, category));
}

}  // namespace

// Lets the failure column of failureTexts_data hold exception_ptr values.
Q_DECLARE_METATYPE(std::exception_ptr)

class TestMfaPageController : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Loads the English strings before any test reads S::of().
  void initTestCase() { AppLocalizationDelegate::load(QLocale(QStringLiteral("en_US"))); }

  // A code is sent only if exactly six characters remain after trimming blanks; letters pass too,
  // so there is no digit check.
  void codeRule_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");  // empty: nothing sent
    QTest::newRow("six digits") << "123456"
                                << "123456";
    QTest::newRow("blanks around") << "  123456\t"
                                   << "123456";
    QTest::newRow("six letters go as typed") << "abcdef"
                                             << "abcdef";
    QTest::newRow("five") << "12345"
                          << "";
    // Trimming comes before the length check: " 12345 " leaves five characters and is refused.
    QTest::newRow("five and blanks") << " 12345 "
                                     << "";
    QTest::newRow("seven") << "1234567"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
  }
  void codeRule() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    Fixture f;
    f.enrolmentPending();
    // submitCode reports whether it started a confirmation.
    QCOMPARE(f.c().submitCode(typed), !sent.isEmpty());
    if (sent.isEmpty()) {
      QCOMPARE(f.repository.count("confirmEnroll"), 0);
      return;
    }
    // QTRY waits because submitCode returns before the started call reaches the fake.
    QTRY_COMPARE(f.repository.count("confirmEnroll"), 1);
    // Arguments are stored at the same index as their call: the pending enrolment's id, then the
    // trimmed code.
    QCOMPARE(f.repository.arguments.at(f.repository.calls.indexOf("confirmEnroll")),
             (QStringList{"op-1", sent}));
  }

  // What the field keeps: blanks around a pasted code go before the length limit applies.
  void codeFieldText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Blanks are trimmed first, so a pasted code with blanks still fits the six-character limit.
    QTest::newRow("pasted with blanks") << " 842498 "
                                        << "842498";
    QTest::newRow("tab and newline") << "\t842498\n"
                                     << "842498";
    // Longer text keeps its first six characters.
    QTest::newRow("too long") << "8424981"
                              << "842498";
    // Short text is kept as typed, only trimmed, and never padded.
    QTest::newRow("short") << " 84"
                           << "84";
  }
  void codeFieldText() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Fixture f;
    QCOMPARE(f.c().codeFieldText(typed), kept);
    // Applying the rule again to kept text changes nothing.
    QVERIFY(f.c().codeFieldText(kept) == kept);
  }

  // With no enrolment pending, submitCode refuses and confirmEnrollTask returns without calling
  // the repository.
  void noCodeWithoutPendingEnrolment() {
    Fixture f;
    awaitTask(f.c().reloadTask());
    QVERIFY(!f.c().submitCode("123456"));
    awaitTask(f.c().confirmEnrollTask("123456"));
    QCOMPARE(f.repository.count("confirmEnroll"), 0);
  }

  void openingReadsTheStatus() {
    Fixture f;
    // The controller reports loading from construction, before any reload has been asked for.
    QVERIFY(f.c().loading());
    f.repository.hold = true;
    f.c().reload();
    QVERIFY(f.c().loading());
    // Index 0 is the held getStatus, the only call so far.
    f.repository.release(0);
    QTRY_VERIFY(!f.c().loading());
    // The fake's default status is disabled, so enrolment can start.
    QVERIFY(!f.c().enabled());
    QVERIFY(f.c().canStartEnroll());
    QVERIFY(!f.c().enrollPending());
  }

  // Confirmation, codes, success text, then the status read again.
  void confirmedEnrolment() {
    Fixture f;
    f.repository.enrollment.otpAuthUrl.clear();  // an answer without an address still confirms
    f.enrolmentPending();
    QCOMPARE(f.c().otpAuthUrl(), QString());
    awaitTask(f.c().confirmEnrollTask("654321"));
    // After confirmation the controller fetches backup codes and then reads the status again.
    QCOMPARE(f.repository.calls, (QStringList{"getStatus", "startEnroll", "confirmEnroll",
                                              "generateBackupCodes", "getStatus"}));
    QVERIFY(!f.c().loading());
    QVERIFY(!f.c().enrollPending());
    QVERIFY(f.c().enabled());
    // These are the fake's default codes.
    QCOMPARE(f.c().backupCodes(), (QStringList{"1111-2222", "3333-4444"}));
    QCOMPARE(f.c().successText(), S::of().mfaEnrollSuccess());
    QCOMPARE(f.c().errorText(), QString());
  }

  // The server took the code but issued no codes: the enrolment stands, so the status is read
  // again and shows it enabled, with the success and the codes' failure.
  void codesFailingAfterConfirmation() {
    Fixture f;
    f.enrolmentPending();
    // Only the codes request fails, with a server-category error.
    f.repository.failures["generateBackupCodes"] =
        apiFailure(503, "HTTP 503 Service Unavailable", ApiExceptionCategory::server);
    awaitTask(f.c().confirmEnrollTask("654321"));
    QCOMPARE(f.repository.calls, (QStringList{"getStatus", "startEnroll", "confirmEnroll",
                                              "generateBackupCodes", "getStatus"}));
    QVERIFY(!f.c().loading());
    QVERIFY(!f.c().enrollPending());
    QVERIFY(f.c().enabled());
    QVERIFY(!f.c().hasBackupCodes());
    QCOMPARE(f.c().successText(), S::of().mfaEnrollSuccess());
    // Success and error stand side by side: the confirmation worked, the codes did not, and a
    // server failure shows the generic mfaServer text, not the HTTP message.
    QCOMPARE(f.c().errorText(), S::of().mfaServer());
  }

  // A refused code keeps the enrolment pending so the user can try again, asks for no codes and
  // shows no success.
  void refusedConfirmationShowsAFailure() {
    Fixture f;
    f.enrolmentPending();
    f.repository.failures["confirmEnroll"] = std::make_exception_ptr(MfaConfirmRefused());
    awaitTask(f.c().confirmEnrollTask("654321"));
    QCOMPARE(f.repository.count("generateBackupCodes"), 0);
    QVERIFY(f.c().enrollPending());
    QCOMPARE(f.c().successText(), QString());
    QCOMPARE(f.c().errorText(), S::of().mfaCodeRefused());
  }

  void successTextSurvivesReloadUntilDisable() {
    Fixture f;
    f.enrolmentPending();
    awaitTask(f.c().confirmEnrollTask("654321"));
    awaitTask(f.c().reloadTask());
    QCOMPARE(f.c().successText(), S::of().mfaEnrollSuccess());

    // One scripted answer accepts the confirmation dialog.
    f.ui.confirmAnswers << true;
    awaitTask(f.c().disableTask());
    QCOMPARE(f.ui.questions.size(), 1);
    QCOMPARE(f.ui.questions.first().title, S::of().mfaDisable());
    // The dialog uses the mfaDisable string for both its title and its text.
    QCOMPARE(f.ui.questions.first().text, S::of().mfaDisable());
    QCOMPARE(f.ui.questions.first().confirmText, S::of().commonOk());
    QCOMPARE(f.ui.questions.first().cancelText, S::of().commonCancel());
    QCOMPARE(f.c().successText(), S::of().mfaDisableSuccess());
    QVERIFY(!f.c().enabled());
    QVERIFY(!f.c().hasBackupCodes());
    QVERIFY(f.c().canStartEnroll());
    // Disabling ends with a fresh status read.
    QCOMPARE(f.repository.calls.last(), QString("getStatus"));
  }

  // With no scripted answer the fake UI treats the question as dismissed.
  void dismissedDisableChangesNothing() {
    Fixture f;
    f.enabledWithCodes();
    // The state and the signal count are compared before and after, proving no change and no
    // publication.
    const MfaPageState before = f.c().state();
    const int published = f.published;
    awaitTask(f.c().disableTask());  // no scripted answer: the dialog was dismissed
    QCOMPARE(f.ui.questions.size(), 1);
    QCOMPARE(f.repository.count("disable"), 0);
    QVERIFY(f.c().state() == before);
    QCOMPARE(f.published, published);
  }

  // An error stays until the next step the user starts, which clears it: it never stands above
  // the outcome of a later step.
  void errorTextLifetime() {
    Fixture f;
    f.repository.status.enabled = true;
    // A business failure shows the server's own message as it came.
    f.repository.failures["getStatus"] =
        apiFailure(400, "账户已锁定", ApiExceptionCategory::business);
    awaitTask(f.c().reloadTask());
    QCOMPARE(f.c().errorText(), QString("账户已锁定"));
    QVERIFY(!f.c().loading());
    f.repository.failures.clear();
    // A successful reload clears the earlier error.
    awaitTask(f.c().reloadTask());
    QCOMPARE(f.c().errorText(), QString());
    f.repository.failures["generateBackupCodes"] =
        apiFailure(503, "HTTP 503 Service Unavailable", ApiExceptionCategory::server);
    awaitTask(f.c().generateBackupCodesTask());
    // A server failure maps to the localized mfaServer text.
    QCOMPARE(f.c().errorText(), S::of().mfaServer());
    f.repository.failures.clear();
    awaitTask(f.c().generateBackupCodesTask());
    QVERIFY(f.c().hasBackupCodes());
    QCOMPARE(f.c().errorText(), QString());

    // A fresh fixture shows that starting a different step, enrolment, also clears an error left
    // by a failed reload.
    Fixture g;
    g.repository.failures["getStatus"] =
        apiFailure(500, "HTTP 500 Internal Server Error", ApiExceptionCategory::server);
    awaitTask(g.c().reloadTask());
    QVERIFY(!g.c().errorText().isEmpty());
    awaitTask(g.c().startEnrollTask());
    QCOMPARE(g.c().errorText(), QString());
  }

  void failureTexts_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("key");
    // Business failures keep the server's message, trimmed, along with the key.
    QTest::newRow("server's message")
        << apiFailure(400, " 动态码错误 ", ApiExceptionCategory::business) << "动态码错误"
        << "mfaRejected";
    // A message that is only the HTTP status line is dropped, leaving the key alone.
    QTest::newRow("status only") << apiFailure(400, "HTTP 400 Bad Request",
                                               ApiExceptionCategory::business)
                                 << ""
                                 << "mfaRejected";
    QTest::newRow("signed out") << apiFailure(401, "HTTP 401 Unauthorized",
                                              ApiExceptionCategory::auth)
                                << ""
                                << "mfaUnauthorized";
    // Status 0 with the network category means no answer reached the client.
    QTest::newRow("no answer") << apiFailure(0, "Connection refused", ApiExceptionCategory::network)
                               << ""
                               << "mfaNetwork";
    QTest::newRow("server down") << apiFailure(502, "HTTP 502 Bad Gateway",
                                               ApiExceptionCategory::server)
                                 << ""
                                 << "mfaServer";
    QTest::newRow("not confirmed") << std::make_exception_ptr(MfaConfirmRefused()) << ""
                                   << "mfaCodeRefused";
    // Any exception that is not an ApiException or MfaConfirmRefused falls back to mfaUnknown.
    QTest::newRow("anything else") << std::make_exception_ptr(std::runtime_error("bad reply")) << ""
                                   << "mfaUnknown";
  }
  void failureTexts() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, message);
    QFETCH(QString, key);
    mfa_rules::FailureText text;
    try {
      // currentFailure reads the exception in flight, so it must run inside the catch block.
      std::rethrow_exception(failure);
    } catch (...) {
      if (key == QLatin1String("mfaUnknown"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("std::runtime_error: bad reply"));
      text = mfa_rules::currentFailure("test");
    }
    QCOMPARE(text, (mfa_rules::FailureText{message, key}));
    // Every key the rule can return must have a localized text.
    QVERIFY(!S::of().byKey(key).isEmpty());
  }

  // One operation at a time: a second start while one runs does nothing.
  void noSecondOperationWhileOneRuns() {
    Fixture f;
    awaitTask(f.c().reloadTask());
    f.repository.hold = true;
    f.c().startEnroll();
    // While startEnroll is held, a second start and a reload are dropped without calling the
    // repository.
    f.c().startEnroll();
    f.c().reload();
    QCOMPARE(f.repository.calls, (QStringList{"getStatus", "startEnroll"}));
    // Index 1 is the held startEnroll; after it finishes the enrolment is pending.
    f.repository.release(1);
    QTRY_VERIFY(!f.c().loading());
    QVERIFY(f.c().enrollPending());
  }

  // A page left mid-call publishes nothing and makes no further call.
  void leftMidCall_data() {
    // Closing the page and destroying the controller must both stop the page.
    QTest::addColumn<bool>("destroy");
    QTest::newRow("closed") << false;
    QTest::newRow("destroyed") << true;
  }
  void leftMidCall() {
    QFETCH(bool, destroy);
    Fixture f;
    f.enrolmentPending();
    f.repository.hold = true;
    QVERIFY(f.c().submitCode("123456"));
    // Index of the held confirmEnroll in the fake's call list.
    const int confirmCall = int(f.repository.calls.size()) - 1;
    QCOMPARE(f.repository.calls.last(), QString("confirmEnroll"));
    const int published = f.published;
    if (destroy)
      f.controller.reset();
    else
      f.c().close();
    // The held confirmation finishes only after the page is gone.
    f.repository.release(confirmCall);
    // Lets the released call resume and run whatever the controller would do next.
    QCoreApplication::processEvents();
    QCOMPARE(f.repository.count("generateBackupCodes"), 0);
    // The single getStatus is the opening reload from enrolmentPending; no further reload
    // followed.
    QCOMPARE(f.repository.count("getStatus"), 1);
    QCOMPARE(f.published, published);
  }
};

// No window is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMfaPageController)
#include "tst_mfa_page_controller.moc"
