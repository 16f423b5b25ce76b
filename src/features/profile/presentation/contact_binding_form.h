#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/async/one_shot_timer.h"

class ProfileRepository;

// The contact-binding dialog's own state: the contact and code fields, the submitting flag and
// the countdown that keeps "send code" off for a minute after a code was sent. It lives as long
// as its dialog: `close` stops the countdown, and answers that arrive after it change nothing.
class ContactBindingForm : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the profile page's controller")
  Q_PROPERTY(bool phone READ phone CONSTANT)
  Q_PROPERTY(QString contact MEMBER contact_ NOTIFY changed)
  Q_PROPERTY(QString code MEMBER code_ NOTIFY changed)
  Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
  Q_PROPERTY(int countdown READ countdown NOTIFY changed)
  Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
  Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY changed)

 public:
  static constexpr int kCountdownSeconds = 60;
  static constexpr std::chrono::milliseconds kTick{1000};

  struct Parts {
    ProfileRepository& repository;
    // The countdown's timer, re-armed for every second.
    std::unique_ptr<OneShotTimer> tick;
    // Shows a message (a catalog key) over the dialog.
    std::function<void(const QString& key)> notify;
    // The contact was bound; the dialog has closed itself already.
    std::function<void()> bound;
  };

  ContactBindingForm(Parts parts, bool phone, QString contact, QObject* parent = nullptr);
  ~ContactBindingForm() override;

  bool phone() const { return phone_; }
  const QString& contact() const { return contact_; }
  void setContact(const QString& contact) { contact_ = contact; }
  void setCode(const QString& code) { code_ = code; }
  bool submitting() const { return submitting_; }
  int countdown() const { return countdown_; }
  bool canSend() const { return !submitting_ && countdown_ <= 0; }
  QString sendLabel() const;
  bool isClosed() const { return closed_; }

  // Asks for a code for the trimmed contact; nothing for a blank contact or while counting down.
  Q_INVOKABLE void sendCode();
  // Binds the trimmed contact with the trimmed code; nothing when either is blank.
  Q_INVOKABLE void submit();
  // The dialog went, however it was closed.
  Q_INVOKABLE void close();

  QCoro::Task<void> sendCodeTask();
  QCoro::Task<void> submitTask();

 Q_SIGNALS:
  void changed();
  // The binding succeeded: the dialog closes.
  void finished();

 private:
  void startCountdown();
  void onTick();
  void setSubmitting(bool submitting);

  ProfileRepository& repository_;
  std::unique_ptr<OneShotTimer> tick_;
  std::function<void(const QString&)> notify_;
  std::function<void()> bound_;
  bool phone_;
  QString contact_;
  QString code_;
  bool submitting_ = false;
  int countdown_ = 0;
  bool closed_ = false;
};
