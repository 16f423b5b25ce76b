#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

class LoginCubit;

// The sign-in form behind the page: the three fields, the hidden-password flag, validation on
// submit only, and the prefill from the last sign-in. The page makes it; what it works with comes
// from the page's state holder, handed to each call.
class LoginForm : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString tenantCode MEMBER tenantCode_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString username MEMBER username_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString password MEMBER password_ NOTIFY fieldsChanged)
  Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
  // Catalog keys of the field messages; empty while the field is valid or not yet validated.
  Q_PROPERTY(QString usernameError READ usernameError NOTIFY errorsChanged)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
  // The last sign-in ended with something other than a sign-in failure (a reply of the wrong
  // shape, a store that failed); the page says the sign-in failed rather than show nothing.
  Q_PROPERTY(bool failedUnexpectedly READ failedUnexpectedly NOTIFY errorsChanged)

 public:
  explicit LoginForm(QObject* parent = nullptr);

  bool passwordHidden() const { return passwordHidden_; }
  QString usernameError() const { return usernameError_; }
  QString passwordError() const { return passwordError_; }
  bool failedUnexpectedly() const { return failedUnexpectedly_; }

  Q_INVOKABLE void togglePasswordHidden();
  // Fills the account (and the password, when one is remembered) from the last sign-in that
  // `cubit` knows.
  Q_INVOKABLE void prefillLastLogin(LoginCubit* cubit);
  // Validates; when the fields pass, starts the sign-in on `cubit` without waiting for it. A
  // sign-in that is still running is not started a second time.
  Q_INVOKABLE bool submit(LoginCubit* cubit);

 Q_SIGNALS:
  void fieldsChanged();
  void passwordHiddenChanged();
  void errorsChanged();

 private:
  QString tenantCode_;
  QString username_;
  QString password_;
  QString usernameError_;
  QString passwordError_;
  bool passwordHidden_ = true;
  bool failedUnexpectedly_ = false;
};
