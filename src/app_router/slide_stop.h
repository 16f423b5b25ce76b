#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

// Ends a stack view's slide at the first press made on it. While a stack view slides it holds
// presses back from its pages, and a page sliding in moves its buttons under the pointer between
// press and release: a worker who clicks as soon as a page comes back would lose the click. A
// press on the view while it slides makes `stopped` true until the slide is over (the view's
// pages then stand where the slide takes them) and lets the press reach the page under it. The
// second press of a double click is not a new click: it stays held back, as the view holds it.
class SlideStop : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
  Q_PROPERTY(bool stopped READ stopped NOTIFY stoppedChanged)

 public:
  using QObject::QObject;

  QQuickItem* view() const { return view_; }
  void setView(QQuickItem* view);
  bool stopped() const { return stopped_; }

 Q_SIGNALS:
  void viewChanged();
  void stoppedChanged();

 private Q_SLOTS:
  void onBusyChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchWindow(QQuickWindow* window);
  bool sliding() const;
  void setStopped(bool stopped);

  QPointer<QQuickItem> view_;
  QPointer<QQuickWindow> window_;
  QMetaObject::Connection busyConnection_;
  QMetaObject::Connection windowConnection_;
  bool stopped_ = false;
  // When the window's last press came (its event's timestamp, in ms).
  quint64 lastPress_ = 0;
};
