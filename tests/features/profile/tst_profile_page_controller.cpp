/*
 * Tests the profile page controller against in-memory fakes: loading, actions with their busy
 * state, toasts and reloads, the camera avatar, the contact-binding dialog and its countdown,
 * password change, appearance choices, the version footer and sign-out. Fixture wires real caches
 * over memory stores with a fake profile repository, then gives the controller capture, version
 * and timer factories through Parts. It records every toast and each change of busy through the
 * controller's signals. Most tests call startLoaded first, which clears the repository's records
 * so that only the action's own calls are counted.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "app_router/app_router.h"
#include "core/l10n/app_localization_delegate.h"
#include "core/preference/user_preference_cache.h"
#include "core/repositories/user_auth_cache.h"
#include "core/repositories/user_login_cache.h"
#include "core/themes/app_theme_cubit.h"
#include "core/widgets/remote_image.h"
#include "features/profile/domain/profile_failure.h"
#include "features/profile/presentation/contact_binding_form.h"
#include "features/profile/presentation/password_change_form.h"
#include "features/profile/presentation/profile_page_controller.h"
#include "features/profile/presentation/profile_rules.h"
#include "l10n/s.h"
#include "support/async/manual_timer.h"
#include "support/camera/fake_camera_facility.h"
#include "support/profile/fake_profile_repository.h"
#include "support/session/await_task.h"
#include "support/session/fake_auth_repository.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"
#include "support/widgets/fake_ui_steps.h"

namespace {

// Chooses what the fake repository does for one call: answer, throw a profile failure, or throw an
// unrelated exception; failureOf turns it into the exception stored.
enum class Outcome { success, profileFailure, otherError };

// The texts of catalog keys, in the current language.
QStringList textsOf(const QStringList& keys) {
  QStringList texts;
  // Looked up after initTestCase has loaded en_US, so the expected texts are in the same language
  // the controller used.
  for (const QString& key : keys) texts << S::of().byKey(key);
  return texts;
}

// A controller over fakes, with what it shows recorded.
struct Fixture {
  MemoryPreferenceStore prefs;
  MemorySecretStore secrets;
  // The caches share the two memory stores, so what one writes the others and the tests read back.
  // They are declared before the controller, so they are destroyed after it.
  UserLoginCache logins{prefs, secrets};
  UserAuthCache tokens{prefs, secrets, &logins};
  UserPreferenceCache preferences{prefs};
  AppThemeCubit theme{preferences};
  FakeAuthRepository auth{tokens};
  FakeProfileRepository repository;
  FakeUiSteps ui;
  FakeCameraFacility cameras;
  // Read when the capture factory runs, not when it is made, so a test may set it after
  // construction; left empty, the camera is left without a picture.
  std::optional<QString> capturedFile;
  // The texts the page said.
  QStringList toasts;
  // Every timer the controller asked for, in order. Ownership passes to the controller through the
  // returned unique_ptr, and this list keeps only a view.
  QList<ManualTimer*> timers;
  // Read by the version factory; the text "throw" makes that factory throw, for the failed-read
  // row of versionFoot.
  QString version = QStringLiteral("1.0.0+1");
  std::unique_ptr<ProfilePageController> controller;
  // The busy values seen on state changes, with repeats collapsed, so a whole action shows as true
  // then false however often the state is announced.
  QList<bool> busySequence;

  Fixture() {
    // Set before any load, so the first getMe answers with these names.
    repository.profile.username = QStringLiteral("picker");
    repository.profile.mobile = QStringLiteral("13800000000");
    // The factories capture this, which holds because the controller is a member and goes before
    // the fixture.
    ProfilePageController::Parts parts{
        repository,
        auth,
        &logins,
        &theme,
        &ui,
        &cameras,
        [this](CameraDescription) -> QCoro::Task<std::optional<QString>> {
          co_return capturedFile;
        },
        [this] {
          if (version == QLatin1String("throw")) throw std::runtime_error("no version resource");
          return version;
        },
        [this] {
          auto timer = std::make_unique<ManualTimer>();
          timers << timer.get();
          return timer;
        }};
    controller = std::make_unique<ProfilePageController>(std::move(parts));
    // The page's messages, as the window shows them: toasts.
    QObject::connect(controller.get(), &StateHolder::messageRaised, controller.get(),
                     [this](const QString& text, StateHolder::MessageKind, bool toast) {
                       // Messages that are not toasts are kept with a prefix, so they never match
                       // an expected list of plain toast texts.
                       toasts << (toast ? text : QStringLiteral("(not a toast) ") + text);
                     });
    QObject::connect(controller.get(), &StateHolder::stateChanged, controller.get(), [this] {
      // Only a change of busy is appended, which is what keeps the sequence free of repeats.
      if (busySequence.isEmpty() || busySequence.last() != controller->busy())
        busySequence << controller->busy();
    });
  }

  // Lets the stores finish what an action still writes, so nothing lands in a store that is gone.
  ~Fixture() {
    // Waits up to kWaitMs for the secret store to go idle and for the controller to be closed or
    // no longer busy, then only warns, so a slow action cannot fail an unrelated test.
    if (!QTest::qWaitFor(
            [this] { return secrets.idle() && (controller->isClosed() || !controller->busy()); },
            kWaitMs))
      qWarning("the profile fixture went with work still running");
  }

  // Starts the load and waits for it to end, then clears calls and arguments so later counts hold
  // only what the test itself triggers.
  void startLoaded() {
    controller->start();
    QTRY_VERIFY(!controller->loading());
    repository.calls.clear();
    repository.arguments.clear();
  }
};

QString signedInToken() {
  // User 7 with an expiry 3600 seconds ahead, so the token counts as signed in for the length of a
  // test.
  return makeTestJwt({{"uid", 7}, {"exp", QDateTime::currentSecsSinceEpoch() + 3600}});
}

// Success yields an empty exception_ptr, so every data row can go through the same insert into the
// fake's failures.
std::exception_ptr failureOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::profileFailure:
      return std::make_exception_ptr(ProfileNetworkFailure());
    case Outcome::otherError:
      return std::make_exception_ptr(std::runtime_error("reply of the wrong shape"));
    case Outcome::success:
      break;
  }
  return nullptr;
}

}  // namespace

// Lets Outcome be a column of the data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(Outcome)

class TestProfilePageController : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Every expected text in these tests, labels and toasts alike, is the en_US one.
  void initTestCase() { AppLocalizationDelegate::load(QLocale(QStringLiteral("en_US"))); }

  void loadShowsTheProfileOrTheFailure_data() {
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("errorKey");
    QTest::newRow("success") << Outcome::success << "";
    QTest::newRow("profile failure") << Outcome::profileFailure << "profileNetwork";
    // Outside the profile family: still an error view, never an empty page without a word.
    QTest::newRow("other error") << Outcome::otherError << "profileUnknown";
  }
  void loadShowsTheProfileOrTheFailure() {
    QFETCH(Outcome, outcome);
    QFETCH(QString, errorKey);
    Fixture f;
    f.repository.failures.insert("getMe", failureOf(outcome));
    // Loading is already true before start, so the page never shows an empty body before its first
    // load.
    QVERIFY(f.controller->loading());
    f.controller->start();
    QTRY_VERIFY(!f.controller->loading());
    QCOMPARE(f.controller->errorKey(), errorKey);
    QCOMPARE(f.controller->hasProfile(), outcome == Outcome::success);
    // The footer is the fixed prefix and "v" followed by the fixture's version, "1.0.0+1",
    // whatever the load answered.
    QCOMPARE(f.controller->versionFoot(), QString("Tarvolt WMS v1.0.0+1"));
    if (outcome == Outcome::success) {
      QCOMPARE(f.controller->displayName(), QString("picker"));
      QCOMPARE(f.controller->mobileText(), QString("13800000000"));
      // An unset email shows as a dash.
      QCOMPARE(f.controller->emailText(), QString("\u2014"));
    }
  }

  // Busy around the call (and the reload), the toast, the reload but after a password change.
  void actionPattern_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<int>("reloads");
    QTest::newRow("save, success")
        << "updateProfile" << Outcome::success << QStringList{"profileInfoSaved"} << 1;
    QTest::newRow("save, profile failure")
        << "updateProfile" << Outcome::profileFailure << QStringList{"profileNetwork"} << 0;
    QTest::newRow("save, other error")
        << "updateProfile" << Outcome::otherError << QStringList{"profileUnknown"} << 0;
    QTest::newRow("remove avatar, success")
        << "deleteAvatar" << Outcome::success << QStringList{"profileAvatarDeleted"} << 1;
    QTest::newRow("password, success")
        << "changePassword" << Outcome::success << QStringList{"profilePasswordChanged"} << 0;
    QTest::newRow("password, profile failure")
        << "changePassword" << Outcome::profileFailure << QStringList{"profileNetwork"} << 0;
  }
  void actionPattern() {
    QFETCH(QString, operation);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, toasts);
    QFETCH(int, reloads);
    Fixture f;
    f.startLoaded();
    // The load in startLoaded already recorded busy changes; clearing them leaves only the
    // action's own.
    f.busySequence.clear();
    f.repository.failures.insert(operation, failureOf(outcome));
    // Holding the fake keeps the call pending, so busy and the refused second action can be seen
    // mid-call.
    f.repository.hold = true;
    // The names go in with spaces around them; the last check shows they reach the repository
    // trimmed as N and R.
    if (operation == QLatin1String("updateProfile")) f.controller->saveInfo(" N ", " R ");
    if (operation == QLatin1String("deleteAvatar")) f.controller->deleteAvatar();
    if (operation == QLatin1String("changePassword")) {
      PasswordChangeForm form;
      form.setTexts("old", "new", "new");
      QVERIFY(f.controller->changePassword(&form));
      // The form is cleared as soon as the call is sent, before it answers.
      QCOMPARE(form.current(), QString());  // nothing typed stays behind
    }
    QCOMPARE(f.repository.calls, QStringList{operation});
    QVERIFY(f.controller->busy());
    // Another action while one runs is ignored, and so is a contact dialog.
    f.controller->deleteAvatar();
    // While busy the dialog is not opened and a null form is returned.
    QVERIFY(!f.controller->openContactBinding(true));
    QCOMPARE(f.repository.calls.size(), 1);

    f.repository.hold = false;
    // Resumes the first held call; hold is turned off first so the reload that follows a success
    // is not held as well.
    f.repository.release(0);
    QTRY_VERIFY(!f.controller->busy());
    QCOMPARE(f.toasts, textsOf(toasts));
    // A successful save or avatar removal reloads once; a password change never reloads, and a
    // failure never does.
    QCOMPARE(f.repository.count("getMe"), reloads);
    // Busy stays true through the reload, so the whole action shows as one true and one false.
    QCOMPARE(f.busySequence, (QList<bool>{true, false}));
    if (operation == QLatin1String("updateProfile"))
      QCOMPARE(f.repository.arguments.first(), (QStringList{"N", "R"}));
  }

  // Once the page has gone nothing is shown or reloaded, whatever the call answers.
  void nothingAfterThePageLeft_data() {
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("success") << Outcome::success;
    QTest::newRow("failure") << Outcome::profileFailure;
  }
  void nothingAfterThePageLeft() {
    QFETCH(Outcome, outcome);
    Fixture f;
    f.startLoaded();
    f.repository.failures.insert("updateProfile", failureOf(outcome));
    f.repository.hold = true;
    f.controller->saveInfo("N", "R");
    // Closes the page while the save is still held, so its answer arrives after the page has left.
    f.controller->close();
    f.repository.hold = false;
    f.repository.release(0);
    // Gives the released call time to finish and try to report; no wait condition fits, since
    // nothing is expected to happen.
    QTest::qWait(10);
    QVERIFY(f.toasts.isEmpty());
    QCOMPARE(f.repository.count("getMe"), 0);
  }

  void avatarFromTheCameraIsUploadedAndItsFileRemoved_data() {
    QTest::addColumn<bool>("camera");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("no camera") << false << true << Outcome::success << QStringList{};
    QTest::newRow("left without a picture") << true << false << Outcome::success << QStringList{};
    QTest::newRow("uploaded") << true << true << Outcome::success
                              << QStringList{"profileAvatarUpdated"};
    QTest::newRow("upload failed")
        << true << true << Outcome::profileFailure << QStringList{"profileNetwork"};
  }
  void avatarFromTheCameraIsUploadedAndItsFileRemoved() {
    QFETCH(bool, camera);
    QFETCH(bool, picture);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, toasts);
    QTemporaryDir dir;
    const QString file = dir.filePath("shot.jpg");
    // An empty file is enough: the test only checks that the path reaches the upload and that the
    // file is removed afterwards.
    QFile(file).open(QIODevice::WriteOnly);
    Fixture f;
    f.startLoaded();
    // With no camera listed, the flow stops before capturing, whatever the capture would return.
    if (!camera) f.cameras.cameraList.clear();
    if (picture) f.capturedFile = file;
    f.repository.failures.insert("uploadAvatar", failureOf(outcome));
    // The revision before the attempt; only a successful upload's reload raises it.
    const int revision = f.controller->state().avatarRevision;
    awaitTask(f.controller->changeAvatarTask());
    QCOMPARE(f.toasts, textsOf(toasts));
    const bool uploaded = camera && picture;
    QCOMPARE(f.repository.count("uploadAvatar"), uploaded ? 1 : 0);
    if (uploaded) {
      QCOMPARE(f.repository.arguments.first(), QStringList{file});
      // Reached in the upload-failed row too, so the captured file is removed whether or not the
      // upload succeeded.
      QVERIFY(!QFile::exists(file));
    }
    // A new load fetches the picture again, also from the same address.
    QCOMPARE(f.controller->state().avatarRevision > revision,
             uploaded && outcome == Outcome::success);
    QVERIFY(!f.controller->busy());
  }

  void avatarSourceChangesWithEveryLoad() {
    // Without an address there is no source, whatever the revision.
    QCOMPARE(profile_rules::avatarSource(std::nullopt, 3), QString());
    // Revision n becomes the tag "r" followed by n for remote_image::viewSource, also when the
    // address already carries a query.
    QCOMPARE(profile_rules::avatarSource(QString("http://h/avatars/7"), 1),
             remote_image::viewSource(QUrl("http://h/avatars/7"), "r1").toString());
    QCOMPARE(profile_rules::avatarSource(QString("http://h/avatars/7?sig=x"), 2),
             remote_image::viewSource(QUrl("http://h/avatars/7?sig=x"), "r2").toString());
    // Different revisions give different sources for the same address, so each load fetches the
    // picture again.
    QVERIFY(profile_rules::avatarSource(QString("http://h/avatars/7"), 1) !=
            profile_rules::avatarSource(QString("http://h/avatars/7"), 2));
  }

  // The avatar's address comes from the server: only a web address is loaded; any other is
  // refused and shows as a broken picture.
  void avatarOnlyFromTheWeb_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("refused");
    QTest::newRow("https") << "https://files.example/a/7.png" << true << false;
    QTest::newRow("local file") << "file:///home/user/secret.png" << false << true;
    QTest::newRow("resource") << "qrc:/Tarvolt/features/auth/presentation/logo.png" << false
                              << true;
    QTest::newRow("data") << "data:image/svg+xml;base64,PHN2Zy8+" << false << true;
    // An empty address is neither loaded nor refused: it shows no picture rather than a broken
    // one.
    QTest::newRow("none") << "" << false << false;
  }
  void avatarOnlyFromTheWeb() {
    QFETCH(QString, address);
    QFETCH(bool, loaded);
    QFETCH(bool, refused);
    QCOMPARE(!profile_rules::avatarSource(address, 1).isEmpty(), loaded);
    QCOMPARE(profile_rules::avatarRefused(address), refused);
  }

  void countdownAfterASentCode() {
    Fixture f;
    f.startLoaded();
    ContactBindingForm* form = f.controller->openContactBinding(true);
    QVERIFY(form);
    // Opening for a phone fills in the mobile number already bound.
    QCOMPARE(form->contact(), QString("13800000000"));
    form->setContact(" 13900000000 ");
    awaitTask(form->sendCodeTask());
    // The contact is trimmed before sending, and true becomes the type "phone".
    QCOMPARE(f.repository.arguments.last(), (QStringList{"13900000000", "phone"}));
    // The last timer made is the countdown's; sending created it.
    ManualTimer* tick = f.timers.last();
    // Sixty ticks of 1000 ms, each taking one off: before the first fire the count is 60, after
    // the sixtieth it is 0 and the timer has stopped.
    for (int left = 60; left >= 1; --left) {
      QCOMPARE(form->countdown(), left);
      QVERIFY(!form->canSend());
      QCOMPARE(form->sendLabel(), QString("Resend in %1s").arg(left));
      QCOMPARE(tick->interval(), std::chrono::milliseconds(1000));
      tick->fire();
    }
    QCOMPARE(form->countdown(), 0);
    QVERIFY(!tick->isActive());
    QVERIFY(form->canSend());
    QCOMPARE(form->sendLabel(), S::of().profileSendCode());
  }

  void failedSendStartsNoCountdown() {
    Fixture f;
    f.startLoaded();
    f.repository.failures.insert("sendContactVerification",
                                 std::make_exception_ptr(ProfileRejectedFailure()));
    // False opens the dialog for an email address; the rejection becomes a toast and starts no
    // countdown.
    ContactBindingForm* form = f.controller->openContactBinding(false);
    form->setContact("a@b.c");
    awaitTask(form->sendCodeTask());
    QCOMPARE(form->countdown(), 0);
    QVERIFY(form->canSend());
    QCOMPARE(f.toasts, textsOf({"profileRejected"}));
  }

  void blankFieldsSendNothing_data() {
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("code");
    QTest::newRow("blank contact") << "  "
                                   << "123456";
    QTest::newRow("blank code") << "13800000000"
                                << " ";
  }
  void blankFieldsSendNothing() {
    QFETCH(QString, contact);
    QFETCH(QString, code);
    Fixture f;
    f.startLoaded();
    ContactBindingForm* form = f.controller->openContactBinding(true);
    form->setContact(contact);
    form->setCode(code);
    // A blank contact is tried with a send; with a blank code only the submit is tried. Either way
    // nothing reaches the repository.
    if (contact.trimmed().isEmpty()) awaitTask(form->sendCodeTask());
    awaitTask(form->submitTask());
    QVERIFY(f.repository.calls.isEmpty());
    QVERIFY(f.toasts.isEmpty());
  }

  void boundContactClosesTheDialogAndReloads() {
    Fixture f;
    f.startLoaded();
    // A QPointer, so the test can see the form being deleted after it is handed back.
    QPointer<ContactBindingForm> form = f.controller->openContactBinding(true);
    QSignalSpy finished(form.data(), &ContactBindingForm::finished);
    // The code is typed with spaces and sent trimmed; the contact stays the prefilled mobile
    // number.
    form->setCode(" 123456 ");
    awaitTask(form->sendCodeTask());
    awaitTask(form->submitTask());
    const int bind = int(f.repository.calls.indexOf("bindContact"));
    // The bind call's arguments come in the order code, contact, type.
    QCOMPARE(f.repository.arguments.value(bind), (QStringList{"123456", "13800000000", "phone"}));
    QCOMPARE(finished.count(), 1);
    QVERIFY(form->isClosed());
    QVERIFY(!f.timers.last()->isActive());  // the countdown ended with the dialog
    QCOMPARE(f.toasts, textsOf({"profileContactBound"}));
    // The reload follows the toast asynchronously, hence the wait.
    QTRY_COMPARE(f.repository.count("getMe"), 1);
    f.controller->releaseContactBinding(form);
    // The form is deleted later rather than at release, hence the wait for the pointer to clear.
    QTRY_VERIFY(form.isNull());
  }

  void passwordValidation_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("errors");  // current, new, confirmation
    // The rules compare passwords as typed: spaces are never trimmed, so " a ", " b", " b" pass
    // all three checks.
    QTest::newRow("valid, spaces kept") << " a "
                                        << " b"
                                        << " b" << QStringList{"", "", ""};
    QTest::newRow("all empty") << ""
                               << ""
                               << "" << QStringList{"passwordHint", "passwordHint", ""};
    QTest::newRow("mismatch") << "a"
                              << "b"
                              << "c" << QStringList{"", "", "profilePasswordMismatch"};
    // One trailing space is enough for a mismatch, since nothing is trimmed.
    QTest::newRow("confirmation differs by a space")
        << "a"
        << "b"
        << "b " << QStringList{"", "", "profilePasswordMismatch"};
  }
  void passwordValidation() {
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, confirmation);
    QFETCH(QStringList, errors);
    const auto e = profile_rules::validatePasswordChange(current, fresh, confirmation);
    QCOMPARE((QStringList{e.current, e.fresh, e.confirm}), errors);

    // An invalid form keeps the dialog open and sends nothing.
    Fixture f;
    f.startLoaded();
    PasswordChangeForm form;
    form.setTexts(current, fresh, confirmation);
    // changePassword returns whether the form was valid, and only a valid form sends a request,
    // with the texts exactly as typed.
    QCOMPARE(f.controller->changePassword(&form), e.ok());
    QCOMPARE(f.repository.count("changePassword"), e.ok() ? 1 : 0);
    if (e.ok()) QCOMPARE(f.repository.arguments.first(), (QStringList{current, fresh}));
  }

  void passwordChangeKeepsTheSessionAndForgetsTheRememberedPassword() {
    Fixture f;
    // A stored session and a remembered password are set up first, so the test can show which of
    // them survive the change.
    awaitTask(f.tokens.saveAuthInfo(signedInToken(), "refresh"));
    awaitTask(f.logins.rememberLogin("picker", "picker123"));
    f.startLoaded();
    awaitTask(f.controller->changePasswordTask("picker123", "picker456"));
    QCOMPARE(f.toasts, textsOf({"profilePasswordChanged"}));
    // The session and refresh token stay, and the account stays remembered, but the remembered
    // password is cleared.
    QVERIFY(f.tokens.loginState());
    QCOMPARE(f.tokens.refreshToken(), QString("refresh"));
    QCOMPARE(f.logins.lastLoginAccount(), QString("picker"));
    QCOMPARE(awaitTask(f.logins.lastLoginPassword()), QString());
    // A password change does not reload the profile.
    QCOMPARE(f.repository.count("getMe"), 0);
  }

  void appearanceChoicesAreStoredAndShown() {
    Fixture f;
    // The seed colour is stored before the theme reads it in init; it is the colour of swatch 1.
    f.preferences.setSeedColor(QColor::fromRgba(0xFF00B578));
    f.theme.init();
    QCOMPARE(f.controller->selectedSwatch(), 1);
    QCOMPARE(f.controller->themeModeIndex(), 0);
    QCOMPARE(f.controller->languageIndex(), 0);
    QSignalSpy changed(f.controller.get(), &ProfilePageController::appearanceChanged);

    // Choosing the swatch already selected emits nothing.
    f.controller->chooseSwatch(1);  // the same colour again changes nothing
    QCOMPARE(changed.count(), 0);
    f.controller->chooseSwatch(2);
    QCOMPARE(f.controller->selectedSwatch(), 2);
    QCOMPARE(f.preferences.seedColorValue(), std::optional<QColor>(QColor::fromRgba(0xFF722ED1)));

    // Theme mode index 2 is dark and index 0 follows the system.
    f.controller->chooseThemeMode(2);
    QCOMPARE(f.controller->themeModeIndex(), 2);
    QCOMPARE(f.preferences.themeMode(), ThemeMode::dark);
    f.controller->chooseThemeMode(0);
    QCOMPARE(f.preferences.themeMode(), ThemeMode::system);

    f.controller->chooseLanguage(1);
    QCOMPARE(f.controller->languageIndex(), 1);
    // Language index 1 sets the en_US locale and stores "en_US" in the preferences.
    QCOMPARE(f.theme.currentLocale(), (AppLocale{"en", "US"}));
    QCOMPARE(f.preferences.userPreference()->language, QString("en_US"));
    // Four emissions: the second swatch, the two theme modes and the language.
    QCOMPARE(changed.count(), 4);
  }

  void appearanceRules_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("index");
    QTest::newRow("en_US") << "en_US" << 1;
    // Any English locale maps to index 1; every other language, zh_CN included, falls back to
    // index 0.
    QTest::newRow("en alone") << "en" << 1;
    QTest::newRow("zh_CN") << "zh_CN" << 0;
    QTest::newRow("another language") << "fr_FR" << 0;
  }
  void appearanceRules() {
    QFETCH(QString, language);
    QFETCH(int, index);
    QCOMPARE(profile_rules::languageIndex(AppThemeCubit::_localeFromString(language)), index);
    // No colour and a colour off the palette both give -1.
    QCOMPARE(profile_rules::swatchIndexOf(std::nullopt), -1);
    QCOMPARE(profile_rules::swatchIndexOf(QColor(0x12, 0x34, 0x56)), -1);
    QCOMPARE(profile_rules::swatchIndexOf(QColor::fromRgba(0xFF13C2C2)), 5);
  }

  void versionFoot_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("foot");
    QTest::newRow("version and build") << "1.0.0+1"
                                       << "Tarvolt WMS v1.0.0+1";
    QTest::newRow("empty build number") << "1.0.0+"
                                        << "Tarvolt WMS v1.0.0+";
    QTest::newRow("unknown") << ""
                             << "Tarvolt WMS";
    // A failed read of the version shows the footer without any version, like an empty one.
    QTest::newRow("the read failed") << "throw"
                                     << "Tarvolt WMS";
  }
  void versionFoot() {
    QFETCH(QString, version);
    QFETCH(QString, foot);
    Fixture f;
    f.version = version;
    f.controller->start();
    // Compared straight after start without waiting, so the footer is set before the load ends.
    QCOMPARE(f.controller->versionFoot(), foot);
  }

  void signOutAsksFirst_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("cancelled") << false;
    QTest::newRow("confirmed") << true;
  }
  void signOutAsksFirst() {
    QFETCH(bool, confirmed);
    Fixture f;
    awaitTask(f.tokens.saveAuthInfo(signedInToken(), "refresh"));
    AppRouter::Options options;
    // The router's guard asks the auth cache, and each change of login state re-runs it, so
    // signing out moves the router to /login.
    options.hasLogin = [&f] { return f.tokens.hasLogin(); };
    AppRouter router(options);
    QObject::connect(&f.tokens, &UserAuthCache::loginStateChanged, &router, &AppRouter::refresh);
    router.go("/profile");
    QCOMPARE(router.location(), QString("/profile"));
    f.startLoaded();
    // The answer the fake dialog gives to the one confirmation question.
    f.ui.confirmAnswers << confirmed;
    awaitTask(f.controller->signOutTask());
    QCOMPARE(f.ui.questions.size(), 1);
    QCOMPARE(f.ui.questions.first().text, S::of().logoutConfirm());
    // Cancelling keeps the session and the page; confirming clears the session and the router
    // leaves for /login.
    QCOMPARE(f.tokens.loginState(), !confirmed);
    QCOMPARE(router.location(), confirmed ? QString("/login") : QString("/profile"));
  }
};

QTEST_GUILESS_MAIN(TestProfilePageController)
#include "tst_profile_page_controller.moc"
