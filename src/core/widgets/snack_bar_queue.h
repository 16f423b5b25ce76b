#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

#include "core/async/one_shot_timer.h"
#include "core/state/state_holder.h"

// The window's snack bars, shown one at a time over every page: a message waits until the one
// before it has gone, then stays for its own duration. The root object owns the one queue of the
// window; the page host shows the messages of every page's holder in it, and the window's own
// announcements (live notifications, dropped operations) go to it too. LiveSnackBar draws
// `current` at the bottom of the window.
class SnackBarQueue : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The root object owns the window's snack bars")
  Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
  Q_PROPERTY(QString text READ text NOTIFY currentChanged)
  Q_PROPERTY(Kind kind READ kind NOTIFY currentChanged)
  Q_PROPERTY(bool toast READ toast NOTIFY currentChanged)
  // Invalid: the colour of the message's kind in the theme.
  Q_PROPERTY(QColor color READ color NOTIFY currentChanged)
  // How many times in a row the message on screen has now been shown: 2 and more when the same
  // text followed itself straight away (a second scan with the same outcome), so the bar can
  // tell the repeat from the first showing. 0 while nothing shows.
  Q_PROPERTY(int repeat READ repeat NOTIFY currentChanged)
  // The height at the bottom of the window that the bar keeps clear: the bottom navigation bar
  // while the shell shows one.
  Q_PROPERTY(qreal bottomInset READ bottomInset WRITE setBottomInset NOTIFY bottomInsetChanged)

 public:
  // Plain messages take the theme's snack bar colour; the others its toast colour of that kind.
  enum class Kind { Plain, Info, Success, Warning, Error };
  Q_ENUM(Kind)

  static constexpr std::chrono::milliseconds kDefaultDuration{4000};
  // A toast: a short message that waits its turn and is never cut short by the next one.
  static constexpr std::chrono::milliseconds kToastDuration{2500};

  struct Message {
    QString text;
    std::chrono::milliseconds duration{kDefaultDuration};
    QColor color;
    Kind kind = Kind::Plain;
    // The title of a live notification: it belongs to the session that received it.
    bool live = false;
    // A toast, whose text is centred.
    bool toast = false;
  };

  explicit SnackBarQueue(QObject* parent = nullptr);
  // With the timer that ends each message (tests drive it).
  explicit SnackBarQueue(std::unique_ptr<OneShotTimer> timer, QObject* parent = nullptr);

  void show(Message message);
  // For pages: a message of the given kind for the default duration.
  Q_INVOKABLE void showMessage(const QString& text,
                               SnackBarQueue::Kind kind = SnackBarQueue::Kind::Plain);
  // A toast of the given kind: it joins the queue and shows for the toast duration.
  Q_INVOKABLE void showToast(const QString& text,
                             SnackBarQueue::Kind kind = SnackBarQueue::Kind::Plain);
  // A page's one-shot message (StateHolder::messageRaised): it takes the place of the message on
  // screen, for the default time or, when `toast`, for the toast time. An empty text only takes
  // the one on screen away.
  Q_INVOKABLE void showRaised(const QString& text, StateHolder::MessageKind kind, bool toast);
  // Takes the message on screen away at once; the next one waiting, if any, shows.
  Q_INVOKABLE void hideCurrent();
  // Takes every message away, shown or waiting.
  Q_INVOKABLE void clear();
  // Takes the live notifications' titles away, shown or waiting (at sign-out); the others stay.
  void dropLive();

  bool showing() const { return !queue_.isEmpty(); }
  QString text() const { return showing() ? queue_.first().text : QString(); }
  QColor color() const { return showing() ? queue_.first().color : QColor(); }
  Kind kind() const { return showing() ? queue_.first().kind : Kind::Plain; }
  bool toast() const { return showing() && queue_.first().toast; }
  int repeat() const { return showing() ? repeat_ : 0; }
  int waiting() const { return showing() ? int(queue_.size()) - 1 : 0; }

  qreal bottomInset() const { return bottomInset_; }
  void setBottomInset(qreal inset);

 Q_SIGNALS:
  void currentChanged();
  void bottomInsetChanged();

 private:
  // Shows the first message waiting; `before` is the one that left the screen for it, if any.
  void startCurrent(const Message* before = nullptr);

  QList<Message> queue_;
  int repeat_ = 0;
  std::unique_ptr<OneShotTimer> timer_;
  qreal bottomInset_ = 0;
};
