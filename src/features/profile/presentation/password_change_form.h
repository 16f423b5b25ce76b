#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The password dialog's three fields and their messages, validated only when the dialog's
// confirm is pressed. The texts are kept exactly as typed and never written anywhere; `clear`
// drops them once the dialog is done.
class PasswordChangeForm : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString current MEMBER current_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString fresh MEMBER fresh_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString confirmation MEMBER confirmation_ NOTIFY fieldsChanged)
  // Catalog keys of the field messages; empty while the field is fine or not yet validated.
  Q_PROPERTY(QString currentError READ currentError NOTIFY errorsChanged)
  Q_PROPERTY(QString freshError READ freshError NOTIFY errorsChanged)
  Q_PROPERTY(QString confirmationError READ confirmationError NOTIFY errorsChanged)

 public:
  explicit PasswordChangeForm(QObject* parent = nullptr);

  const QString& current() const { return current_; }
  const QString& fresh() const { return fresh_; }
  QString currentError() const { return currentError_; }
  QString freshError() const { return freshError_; }
  QString confirmationError() const { return confirmationError_; }

  void setTexts(const QString& current, const QString& fresh, const QString& confirmation);
  // Shows the messages; true when the change may be sent.
  Q_INVOKABLE bool validate();
  Q_INVOKABLE void clear();

 Q_SIGNALS:
  void fieldsChanged();
  void errorsChanged();

 private:
  QString current_;
  QString fresh_;
  QString confirmation_;
  QString currentError_;
  QString freshError_;
  QString confirmationError_;
};
