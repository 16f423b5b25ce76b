/*
 * Drives the profile page. load fetches the profile into the published ProfilePageState, which the
 * getters read for the page. The actions (changing or removing the avatar, saving the names,
 * changing the password) all go through runAction: it admits one at a time through inFlight_,
 * shows a toast with the result and may reload. Theme, accent and language choices are passed to
 * the theme cubit, whose state changes are forwarded as appearanceChanged. Contact binding is
 * handed to ContactBindingForm children, which close with the page; every coroutine holds a
 * CoGuard so that answers arriving after the controller is gone are dropped.
 */
#include "features/profile/presentation/profile_page_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/camera/camera_facility.h"
#include "core/camera/captured_file.h"
#include "core/errors/describe_failure.h"
#include "core/repositories/user_login_cache.h"
#include "core/themes/app_theme_cubit.h"
#include "core/widgets/ui_steps.h"
#include "features/auth/domain/auth_repository.h"
#include "features/profile/domain/profile_failure.h"
#include "features/profile/domain/profile_repository.h"
#include "features/profile/presentation/contact_binding_form.h"
#include "features/profile/presentation/password_change_form.h"
#include "features/profile/presentation/profile_rules.h"
#include "l10n/s.h"

ProfilePageController::ProfilePageController(Parts parts, QObject* parent)
    : StateHolder(parent), parts_(std::move(parts)), inFlight_([this] {
        // The busy flag in the state follows inFlight_ and is republished each time an action
        // starts or ends.
        update([this](ProfilePageState& s) { s.busy = inFlight_.isRunning(); });
      }) {
  if (parts_.theme)
    connect(parts_.theme, &StateHolder::stateChanged, this,
            &ProfilePageController::appearanceChanged);
}

ProfilePageController::~ProfilePageController() {
  // Closing on destruction disconnects the theme and closes any open binding forms before the
  // children are deleted.
  ProfilePageController::close();
}

void ProfilePageController::close() {
  if (parts_.theme) disconnect(parts_.theme, nullptr, this, nullptr);
  // Open binding forms are children of this controller; closing them stops their timers, and their
  // late answers are then ignored.
  for (ContactBindingForm* form : findChildren<ContactBindingForm*>()) form->close();
  StateHolder::close();
}

// The change is applied to a copy, and the copy is published whole, so observers get one new state
// per change.
void ProfilePageController::update(const std::function<void(ProfilePageState&)>& change) {
  ProfilePageState next = state();
  change(next);
  state_.publish(std::move(next));
}

void ProfilePageController::showToast(const QString& key) {
  // A toast for a page that is not shown is dropped; the key is turned into text from the catalog
  // here.
  if (shown()) raiseMessage(S::of().byKey(key), MessageKind::Plain, true);
}

QString ProfilePageController::displayName() const {
  return hasProfile() ? state().profile->displayName() : QString();
}
QString ProfilePageController::username() const {
  return hasProfile() ? state().profile->username : QString();
}
QString ProfilePageController::nickname() const {
  return hasProfile() ? state().profile->nickname : QString();
}
QString ProfilePageController::realname() const {
  return hasProfile() ? state().profile->realname : QString();
}
QString ProfilePageController::avatarSource() const {
  // The revision, raised on each successful load, goes into the source together with the address.
  return hasProfile() ? profile_rules::avatarSource(state().profile->avatar, state().avatarRevision)
                      : QString();
}

bool ProfilePageController::avatarRefused() const {
  return hasProfile() && profile_rules::avatarRefused(state().profile->avatar);
}
QString ProfilePageController::orgUnitName() const {
  return hasProfile() ? state().profile->orgUnitName : QString();
}
QString ProfilePageController::positionName() const {
  return hasProfile() ? state().profile->positionName : QString();
}
QString ProfilePageController::tenantName() const {
  return hasProfile() ? state().profile->tenantName : QString();
}
QString ProfilePageController::mobileText() const {
  // contactText decides what an empty number or address shows; without a profile it also gets an
  // empty text.
  return profile_rules::contactText(hasProfile() ? state().profile->mobile : QString());
}
QString ProfilePageController::emailText() const {
  return profile_rules::contactText(hasProfile() ? state().profile->email : QString());
}
QString ProfilePageController::lastLoginAt() const {
  return hasProfile() ? state().profile->lastLoginAt.value_or(QString()) : QString();
}
QString ProfilePageController::versionFoot() const {
  return profile_rules::versionFoot(state().versionText);
}

QVariantList ProfilePageController::swatches() const {
  QVariantList out;
  // The colors keep the order of accentSwatches, so an index the page sends back picks the same
  // entry in chooseSwatch.
  for (const QRgb rgba : profile_rules::accentSwatches()) out << QColor::fromRgba(rgba);
  return out;
}

int ProfilePageController::selectedSwatch() const {
  // Without a theme no swatch is selected; otherwise swatchIndexOf matches the current seed color.
  if (!parts_.theme) return -1;
  // The visitor reads seedColor from whichever alternative of the theme state is current.
  const std::optional<QColor> seed = std::visit(
      [](const auto& s) -> std::optional<QColor> { return s.seedColor; }, parts_.theme->state());
  return profile_rules::swatchIndexOf(seed);
}

int ProfilePageController::themeModeIndex() const {
  return parts_.theme ? profile_rules::themeModeIndex(parts_.theme->themeMode()) : 0;
}

int ProfilePageController::languageIndex() const {
  return parts_.theme ? profile_rules::languageIndex(parts_.theme->currentLocale()) : 0;
}

void ProfilePageController::chooseSwatch(int index) {
  const auto& swatches = profile_rules::accentSwatches();
  // Indices outside the list are ignored; with five swatches, for example, index 5 does nothing.
  if (!parts_.theme || index < 0 || index >= swatches.size()) return;
  parts_.theme->chooseSeedColor(QColor::fromRgba(swatches[index]));
}

void ProfilePageController::chooseThemeMode(int index) {
  const std::optional<ThemeMode> mode = profile_rules::themeModeAt(index);
  // An index that themeModeAt does not know gives none, and the choice is dropped.
  if (parts_.theme && mode) parts_.theme->chooseThemeMode(themeModeName(*mode));
}

void ProfilePageController::chooseLanguage(int index) {
  const std::optional<AppLocale> locale = profile_rules::languageAt(index);
  if (parts_.theme && locale) parts_.theme->chooseLocale(locale->toString());
}

void ProfilePageController::start() {
  // The version is read once per opening of the page; without it the foot shows the name only.
  try {
    const QString version = parts_.readVersion ? parts_.readVersion() : QString();
    update([&](ProfilePageState& s) { s.versionText = version; });
  } catch (...) {
    // A version reader that throws is reported, but the load below still runs.
    reportUnexpectedFailure(std::current_exception(), QStringLiteral("Reading the version"));
  }
  reload();
}

void ProfilePageController::reload() {
  detached(load(), QStringLiteral("Loading the profile"));
}

QCoro::Task<void> ProfilePageController::load() {
  if (!shown()) co_return;
  CoGuard guard(this);
  // Each load takes a ticket, and only the newest load may write its result.
  const auto ticket = loads_.begin();
  update([](ProfilePageState& s) {
    s.loading = true;
    s.errorKey.clear();
  });
  std::optional<ProfileInfo> profile;
  QString failed;
  try {
    profile = co_await parts_.repository.getMe();
  } catch (...) {
    failed = profile_rules::currentFailureKey(QStringLiteral("loading the profile"));
  }
  // A newer load (a retry, a pull) decides what shows.
  if (!guard || !shown() || !loads_.isNewest(ticket)) co_return;
  // errorKey is empty after success; a failed load keeps the previous profile and only sets the
  // error.
  update([&](ProfilePageState& s) {
    s.loading = false;
    s.errorKey = failed;
    if (profile) {
      s.profile = std::move(profile);
      s.avatarRevision += 1;
    }
  });
}

QCoro::Task<void> ProfilePageController::runAction(std::function<QCoro::Task<void>()> operation,
                                                   QString successKey, bool reloadAfter) {
  if (!shown()) co_return;
  // One action at a time: a request made while another runs is dropped without a message.
  auto running = inFlight_.tryBegin();
  if (!running) co_return;
  const Posting posting = startPosting();
  CoGuard guard(this);
  QString failed;
  try {
    co_await operation();
  } catch (...) {
    // The success key names the action in the failure's log context, for example "the action for
    // profileInfoSaved".
    failed = profile_rules::currentFailureKey(QStringLiteral("the action for ") + successKey);
  }
  if (!guard || !shown()) co_return;
  if (!failed.isEmpty()) {
    showToast(failed);
    co_return;
  }
  showToast(successKey);
  // The reload runs while this action still holds inFlight_, so busy stays set until the new
  // profile is in.
  if (reloadAfter) co_await load();
}

void ProfilePageController::changeAvatar() {
  detached(changeAvatarTask(), QStringLiteral("Changing the avatar"));
}

QCoro::Task<void> ProfilePageController::changeAvatarTask() {
  // busy() is checked before the camera opens; without a capture function or any camera, nothing
  // happens.
  if (!shown() || busy() || !parts_.capture) co_return;
  const QList<CameraDescription> cameras =
      parts_.cameras ? parts_.cameras->cameras() : QList<CameraDescription>();
  if (cameras.isEmpty()) co_return;
  // One camera page at a time.
  auto capturing = inFlight_.tryBegin(QStringLiteral("camera"));
  if (!capturing) co_return;
  CoGuard guard(this);
  // Only the first camera the facility lists is used.
  const std::optional<QString> file = co_await parts_.capture(cameras.first());
  if (!file) co_return;
  const CapturedFile remove(*file);
  if (!guard || !shown()) co_return;
  ProfileRepository& repository = parts_.repository;
  const QString path = *file;
  // Named first: a temporary with a destructor inside a co_await expression is not safe with
  // the compiler we build with.
  std::function<QCoro::Task<void>()> upload = [&repository, path]() -> QCoro::Task<void> {
    co_await repository.uploadAvatar(path);  // the reload brings the new picture
  };
  const QString success = QStringLiteral("profileAvatarUpdated");
  co_await runAction(std::move(upload), success, true);
}

void ProfilePageController::deleteAvatar() {
  detached(deleteAvatarTask(), QStringLiteral("Removing the avatar"));
}

QCoro::Task<void> ProfilePageController::deleteAvatarTask() {
  ProfileRepository& repository = parts_.repository;
  // No checks are made here; runAction turns the request away when the page is not shown or an
  // action is running.
  std::function<QCoro::Task<void>()> remove = [&repository] { return repository.deleteAvatar(); };
  const QString success = QStringLiteral("profileAvatarDeleted");
  co_await runAction(std::move(remove), success, true);
}

bool ProfilePageController::nicknameAcceptable(const QString& nickname) const {
  // Only the nickname is required; a blank real name is sent as empty, which updateProfile leaves
  // out of the request.
  return !nickname.trimmed().isEmpty();
}

void ProfilePageController::saveInfo(const QString& nickname, const QString& realname) {
  if (!nicknameAcceptable(nickname)) return;
  // Both texts are trimmed before they are sent.
  detached(saveInfoTask(nickname.trimmed(), realname.trimmed()),
           QStringLiteral("Saving the profile"));
}

QCoro::Task<void> ProfilePageController::saveInfoTask(QString nickname, QString realname) {
  ProfileRepository& repository = parts_.repository;
  std::function<QCoro::Task<void>()> save = [&repository, nickname, realname] {
    return repository.updateProfile(nickname, realname);
  };
  const QString success = QStringLiteral("profileInfoSaved");
  co_await runAction(std::move(save), success, true);
}

bool ProfilePageController::changePassword(PasswordChangeForm* form) {
  // When validation fails, it returns false and the form keeps its texts, now showing its
  // messages.
  if (!form || !form->validate()) return false;
  if (!busy() && shown())
    detached(changePasswordTask(form->current(), form->fresh()),
             QStringLiteral("Changing the password"));
  // The task already holds copies of the texts, taken before clear empties the form.
  form->clear();
  return true;
}

QCoro::Task<void> ProfilePageController::changePasswordTask(QString current, QString fresh) {
  ProfileRepository& repository = parts_.repository;
  UserLoginCache* logins = parts_.logins;
  std::function<QCoro::Task<void>()> change = [&repository, logins, current,
                                               fresh]() -> QCoro::Task<void> {
    co_await repository.changePassword(current, fresh);
    // The session stays; the remembered password is stale now and would fill the next
    // sign-in page wrongly.
    if (!logins) co_return;
    try {
      co_await logins->forgetPassword();
    } catch (...) {
      reportUnexpectedFailure(std::current_exception(),
                              QStringLiteral("Forgetting the old password"));
    }
  };
  const QString success = QStringLiteral("profilePasswordChanged");
  // No reload follows, because a password change alters nothing the page shows.
  co_await runAction(std::move(change), success, false);
}

ContactBindingForm* ProfilePageController::openContactBinding(bool phone) {
  // No form opens while the page is not shown or an action is running.
  if (!shown() || busy()) return nullptr;
  QString contact;
  // The form opens with the current mobile number or email, or with an empty text when there is no
  // profile.
  if (hasProfile()) contact = phone ? state().profile->mobile : state().profile->email;
  // The callbacks hold a weak pointer because a form may answer after the controller is gone.
  QPointer<ProfilePageController> self(this);
  ContactBindingForm::Parts parts{parts_.repository,
                                  parts_.makeTimer ? parts_.makeTimer() : OneShotTimer::system(),
                                  [self](const QString& key) {
                                    if (self) self->showToast(key);
                                  },
                                  [self] {
                                    if (!self || !self->shown()) return;
                                    self->showToast(QStringLiteral("profileContactBound"));
                                    self->reload();
                                  }};
  // The form is a child of the controller, so close reaches it and it is deleted with the
  // controller; releaseContactBinding deletes it sooner.
  return new ContactBindingForm(std::move(parts), phone, contact, this);
}

void ProfilePageController::releaseContactBinding(ContactBindingForm* form) {
  // Null and forms made by another controller are ignored.
  if (!form || form->parent() != this) return;
  form->close();
  // deleteLater lets the current event finish before the form is deleted.
  form->deleteLater();
}

void ProfilePageController::signOut() {
  detached(signOutTask(), QStringLiteral("Signing out"));
}

QCoro::Task<void> ProfilePageController::signOutTask() {
  // The window's steps are needed to ask for confirmation.
  if (!shown() || busy() || !parts_.ui) co_return;
  CoGuard guard(this);
  ConfirmRequest question;
  question.title = S::of().logout();
  question.text = S::of().logoutConfirm();
  const bool confirmed = co_await parts_.ui->confirm(std::move(question));
  // A refused confirmation ends here, before anything is marked busy.
  if (!guard || !shown() || !confirmed) co_return;
  // The server is told first and may take until its time-out: meanwhile the page is busy and
  // the row cannot start a second sign-out.
  auto running = inFlight_.tryBegin();
  if (!running) co_return;
  const Posting posting = startPosting();
  update([](ProfilePageState& s) { s.signingOut = true; });
  AuthRepository& auth = parts_.auth;
  try {
    co_await auth.logout();
  } catch (...) {
    // A failed logout is reported, and signingOut is still cleared below.
    if (guard) reportUnexpectedFailure(std::current_exception(), QStringLiteral("Signing out"));
  }
  if (!guard) co_return;
  update([](ProfilePageState& s) { s.signingOut = false; });
}
