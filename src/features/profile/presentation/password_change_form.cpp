/*
 * Keeps the three password texts and, on validate, copies profile_rules' error key for each field
 * into the message properties.
 */
#include "features/profile/presentation/password_change_form.h"

#include "features/profile/presentation/profile_rules.h"

PasswordChangeForm::PasswordChangeForm(QObject* parent) : QObject(parent) {}

void PasswordChangeForm::setTexts(const QString& current, const QString& fresh,
                                  const QString& confirmation) {
  current_ = current;
  fresh_ = fresh;
  confirmation_ = confirmation;
  Q_EMIT fieldsChanged();
}

bool PasswordChangeForm::validate() {
  // Each validation replaces all three messages, so a field that is now fine loses its old
  // message.
  const auto errors = profile_rules::validatePasswordChange(current_, fresh_, confirmation_);
  currentError_ = errors.current;
  freshError_ = errors.fresh;
  confirmationError_ = errors.confirm;
  Q_EMIT errorsChanged();
  return errors.ok();
}

void PasswordChangeForm::clear() {
  // clear emits both signals, so the fields and their messages empty together.
  setTexts({}, {}, {});
  currentError_.clear();
  freshError_.clear();
  confirmationError_.clear();
  Q_EMIT errorsChanged();
}
