#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/state/state_holder.h"
#include "core/widgets/in_flight.h"
#include "features/mfa/presentation/mfa_page_state.h"

class MfaRepository;
class UiSteps;

// The multi-factor settings page: reads the status, enrols an authenticator, issues backup
// codes and turns multi-factor sign-in off. One operation runs at a time; its loading state hides
// the page's controls meanwhile. Nothing is published once the page has gone. The enrolment
// address and the backup codes live only in this object's state.
class MfaPageController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the router for the multi-factor page")
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool enabled READ enabled NOTIFY stateChanged)
  Q_PROPERTY(bool canStartEnroll READ canStartEnroll NOTIFY stateChanged)
  Q_PROPERTY(bool enrollPending READ enrollPending NOTIFY stateChanged)
  Q_PROPERTY(QString otpAuthUrl READ otpAuthUrl NOTIFY stateChanged)
  Q_PROPERTY(bool hasBackupCodes READ hasBackupCodes NOTIFY stateChanged)
  Q_PROPERTY(QStringList backupCodes READ backupCodes NOTIFY stateChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY textsChanged)
  Q_PROPERTY(QString successText READ successText NOTIFY textsChanged)
  Q_PROPERTY(int codeLength READ codeLength CONSTANT)

 public:
  struct Parts {
    // Makes the page's own repository on first use.
    std::function<std::unique_ptr<MfaRepository>()> makeRepository;
    // The disable question.
    UiSteps* ui = nullptr;
  };

  explicit MfaPageController(Parts parts, QObject* parent = nullptr);
  ~MfaPageController() override;

  const MfaPageState& state() const { return state_.get(); }
  bool loading() const { return state().loading; }
  bool enabled() const { return state().enabled(); }
  bool canStartEnroll() const { return !enabled() && !state().pending; }
  bool enrollPending() const { return state().pending.has_value(); }
  QString otpAuthUrl() const { return enrollPending() ? state().pending->otpAuthUrl : QString(); }
  bool hasBackupCodes() const { return enabled() && state().backupCodes.has_value(); }
  QStringList backupCodes() const;
  QString errorText() const;
  QString successText() const;
  int codeLength() const;

  // QML entry points; each starts its work and returns at once. Ignored while one runs.
  Q_INVOKABLE void reload();
  Q_INVOKABLE void startEnroll();
  // The code field's text: sent only when, trimmed, it has exactly six characters. Answers
  // whether it was sent.
  Q_INVOKABLE bool submitCode(const QString& fieldText);
  // What the code field keeps of what was typed or pasted.
  Q_INVOKABLE QString codeFieldText(const QString& typed) const;
  Q_INVOKABLE void generateBackupCodes();
  Q_INVOKABLE void disable();

  // The tasks behind the entry points, for tests.
  QCoro::Task<void> reloadTask();
  QCoro::Task<void> startEnrollTask();
  QCoro::Task<void> confirmEnrollTask(QString code);
  QCoro::Task<void> generateBackupCodesTask();
  QCoro::Task<void> disableTask();

  void close() override;

 Q_SIGNALS:
  void textsChanged();

 private:
  using Change = std::function<void(MfaPageState&)>;

  MfaRepository& repository();
  void update(const Change& change);
  // One step of an operation: loading on (and the error cleared when it is the operation's
  // first step), the call, then loading off with the call's change or its failure. Answers
  // whether it succeeded and the page is still shown.
  QCoro::Task<bool> loadingCall(std::function<QCoro::Task<Change>()> call, QString what,
                                bool clearError);
  // Reads the status; the caller holds the running scope. `clearError` as for `loadingCall`.
  QCoro::Task<void> readStatus(bool clearError);
  bool shown() const { return !isClosed(); }

  Parts parts_;
  std::unique_ptr<MfaRepository> repository_;
  InFlight inFlight_;
  StateCell<MfaPageState> state_{*this, {}};
};
