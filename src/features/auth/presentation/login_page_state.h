#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// Where a sign-in stands. QML reads it as `LoginPhase.SigningIn`.
namespace LoginPhase {
Q_NAMESPACE
QML_ELEMENT

// Editing: nothing runs. SigningIn: the server is asked (it stays so when the sign-in went
// through: storing the tokens signs the user in and the router leaves the page). Failed: the
// last sign-in did not go through; the page says so until the next one starts.
enum Kind { Editing, SigningIn, Failed };
Q_ENUM_NS(Kind)

}  // namespace LoginPhase

// The sign-in page's fields, side by side: what is typed, the field messages of the last submit
// and where the sign-in stands.
struct LoginPageState {
  QString tenantCode;
  QString username;
  QString password;
  bool passwordHidden = true;
  // Catalog keys of the field messages; empty while the field is valid or not yet validated.
  QString usernameError;
  QString passwordError;
  LoginPhase::Kind phase = LoginPhase::Editing;
  // While Failed, the catalog key of why: the credentials ("loginFailed") or a system keyring that
  // could not store the session ("loginKeyringFailed").
  QString failureKey;
  // The page opened because the session ended without the user's sign-out: it says so until the
  // next sign-in starts.
  bool sessionExpired = false;

  bool operator==(const LoginPageState&) const = default;
};
