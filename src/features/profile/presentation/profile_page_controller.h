#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QColor>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/one_shot_timer.h"
#include "core/camera/camera_description.h"
#include "core/state/state_holder.h"
#include "core/widgets/in_flight.h"
#include "core/widgets/request_generations.h"
#include "features/profile/presentation/profile_page_state.h"

class AppThemeCubit;
class AuthRepository;
class CameraFacility;
class ContactBindingForm;
class PasswordChangeForm;
class ProfileRepository;
class UiSteps;
class UserLoginCache;

// The profile page's state and actions. Every action that changes the profile or the password
// runs one pattern: busy on, the call, a success toast, a reload (not after a password change),
// a failure toast, busy off; nothing is shown or reloaded once the page has gone, and an action
// asked for while another runs is ignored. The appearance choices go to the application's theme
// state and are read back from it.
class ProfilePageController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the router for the profile page")
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  Q_PROPERTY(bool signingOut READ signingOut NOTIFY stateChanged)
  Q_PROPERTY(QString errorKey READ errorKey NOTIFY stateChanged)
  Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY stateChanged)
  Q_PROPERTY(QString displayName READ displayName NOTIFY stateChanged)
  Q_PROPERTY(QString username READ username NOTIFY stateChanged)
  Q_PROPERTY(QString nickname READ nickname NOTIFY stateChanged)
  Q_PROPERTY(QString realname READ realname NOTIFY stateChanged)
  Q_PROPERTY(bool hasAvatar READ hasAvatar NOTIFY stateChanged)
  Q_PROPERTY(QString avatarSource READ avatarSource NOTIFY stateChanged)
  // The profile names an avatar that is not loaded (its address is not a web address).
  Q_PROPERTY(bool avatarRefused READ avatarRefused NOTIFY stateChanged)
  Q_PROPERTY(QString orgUnitName READ orgUnitName NOTIFY stateChanged)
  Q_PROPERTY(QString positionName READ positionName NOTIFY stateChanged)
  Q_PROPERTY(QString tenantName READ tenantName NOTIFY stateChanged)
  Q_PROPERTY(QString mobileText READ mobileText NOTIFY stateChanged)
  Q_PROPERTY(QString emailText READ emailText NOTIFY stateChanged)
  Q_PROPERTY(QString lastLoginAt READ lastLoginAt NOTIFY stateChanged)
  Q_PROPERTY(QString versionFoot READ versionFoot NOTIFY stateChanged)
  Q_PROPERTY(QVariantList swatches READ swatches CONSTANT)
  Q_PROPERTY(int selectedSwatch READ selectedSwatch NOTIFY appearanceChanged)
  Q_PROPERTY(int themeModeIndex READ themeModeIndex NOTIFY appearanceChanged)
  Q_PROPERTY(int languageIndex READ languageIndex NOTIFY appearanceChanged)

 public:
  // The camera page for one camera: the picture's file, or nothing when it was left without one.
  using CaptureStep = std::function<QCoro::Task<std::optional<QString>>(CameraDescription)>;

  struct Parts {
    ProfileRepository& repository;
    AuthRepository& auth;
    // The remembered sign-in, whose password is forgotten after a password change.
    UserLoginCache* logins = nullptr;
    AppThemeCubit* theme = nullptr;
    // The sign-out question.
    UiSteps* ui = nullptr;
    CameraFacility* cameras = nullptr;
    CaptureStep capture;
    // The product version, "<version>+<build>"; a failure leaves the foot without it.
    std::function<QString()> readVersion;
    // Timers for the contact dialogs' countdowns (the product's timer when unset).
    std::function<std::unique_ptr<OneShotTimer>()> makeTimer;
  };

  explicit ProfilePageController(Parts parts, QObject* parent = nullptr);
  ~ProfilePageController() override;

  const ProfilePageState& state() const { return state_.get(); }
  bool loading() const { return state().loading; }
  bool busy() const { return state().busy; }
  bool signingOut() const { return state().signingOut; }
  QString errorKey() const { return state().errorKey; }
  bool hasProfile() const { return state().profile.has_value(); }
  QString displayName() const;
  QString username() const;
  QString nickname() const;
  QString realname() const;
  bool hasAvatar() const { return hasProfile() && state().profile->avatar.has_value(); }
  QString avatarSource() const;
  bool avatarRefused() const;
  QString orgUnitName() const;
  QString positionName() const;
  QString tenantName() const;
  QString mobileText() const;
  QString emailText() const;
  QString lastLoginAt() const;
  QString versionFoot() const;
  QVariantList swatches() const;
  int selectedSwatch() const;
  int themeModeIndex() const;
  int languageIndex() const;

  // Reads the version and loads the profile (the router calls it when the page opens).
  void start();

  // QML entry points; each starts its work and returns at once.
  Q_INVOKABLE void reload();
  Q_INVOKABLE void changeAvatar();
  Q_INVOKABLE void deleteAvatar();
  // Saves the edit dialog's texts, trimmed.
  // A nickname that is blank once trimmed is refused: the server would keep the old one.
  Q_INVOKABLE bool nicknameAcceptable(const QString& nickname) const;
  Q_INVOKABLE void saveInfo(const QString& nickname, const QString& realname);
  // Validates the dialog's form; when it passes, starts the change, empties the form and
  // answers true (the dialog closes).
  Q_INVOKABLE bool changePassword(PasswordChangeForm* form);
  // The state of a new contact-binding dialog (owned by this controller until the dialog
  // closes it); null while an action runs or after the page has gone.
  Q_INVOKABLE ContactBindingForm* openContactBinding(bool phone);
  // The dialog has closed: its state goes.
  Q_INVOKABLE void releaseContactBinding(ContactBindingForm* form);
  Q_INVOKABLE void signOut();
  Q_INVOKABLE void chooseSwatch(int index);
  Q_INVOKABLE void chooseThemeMode(int index);
  Q_INVOKABLE void chooseLanguage(int index);

  // The tasks behind the entry points, for tests.
  QCoro::Task<void> load();
  QCoro::Task<void> changeAvatarTask();
  QCoro::Task<void> deleteAvatarTask();
  QCoro::Task<void> saveInfoTask(QString nickname, QString realname);
  QCoro::Task<void> changePasswordTask(QString current, QString fresh);
  QCoro::Task<void> signOutTask();

  void close() override;

 Q_SIGNALS:
  void appearanceChanged();

 private:
  // The action pattern; `operation` is called only when no other action runs.
  QCoro::Task<void> runAction(std::function<QCoro::Task<void>()> operation, QString successKey,
                              bool reloadAfter);
  void showToast(const QString& key);
  void update(const std::function<void(ProfilePageState&)>& change);
  bool shown() const { return !isClosed(); }

  Parts parts_;
  InFlight inFlight_;
  RequestGenerations loads_;
  StateCell<ProfilePageState> state_{*this, {}};
};
