#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

// Snack bars of one window, shown one at a time: a message waits until the one before it has
// gone, then stays for its own duration. The shell's live-notification listener hides the one on
// screen before it shows the next title. QML draws `current` at the bottom of the window.
class SnackBarQueue : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Read from the home shell's state")
  Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
  Q_PROPERTY(QString text READ text NOTIFY currentChanged)
  // Invalid: the theme's snack bar colour.
  Q_PROPERTY(QColor color READ color NOTIFY currentChanged)

 public:
  struct Message {
    QString text;
    std::chrono::milliseconds duration{0};
    QColor color;
  };

  explicit SnackBarQueue(QObject* parent = nullptr);

  void show(Message message);
  // Takes the message on screen away at once; the next one waiting, if any, shows.
  Q_INVOKABLE void hideCurrent();
  // Takes every message away, shown or waiting.
  Q_INVOKABLE void clear();

  bool showing() const { return !queue_.isEmpty(); }
  QString text() const { return showing() ? queue_.first().text : QString(); }
  QColor color() const { return showing() ? queue_.first().color : QColor(); }
  int waiting() const { return showing() ? int(queue_.size()) - 1 : 0; }

 Q_SIGNALS:
  void currentChanged();

 private:
  void startCurrent();

  QList<Message> queue_;
  QTimer timer_;
};
