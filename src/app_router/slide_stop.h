#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

// Decides what a press on a stack view acts on while its pages move. A click acts on the control
// that was under the pointer when it was pressed, as the worker saw it, or on nothing; never on a
// control that a moving page brings under the pointer before the release.
//
// - A press on the page coming in while the view slides holds the view's pages where they stand
//   (`held`: each page is told the x it stood at, in its `heldX`) until the press is let go, so the
//   press and its release reach the control that was under the pointer. From the release to the
//   end of the slide the pages stand where the slide takes them (`stopped`), and a further press
//   reaches them there. The view, which holds presses back from its pages while it slides, lets
//   them through from that press on.
// - A press on the page going out acts on nothing: that page is on its way out. It ends the slide
//   as the release of a held press does.
// - The second press of a double click whose first click changed the view's pages belongs to that
//   first click (a row opened, Back pressed): it acts on nothing, whenever it comes within the
//   platform's double-click interval, during the slide, after it, or with no slide at all.
//
// Presses on a popup over the view are left alone.
class SlideStop : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
  Q_PROPERTY(bool held READ held NOTIFY heldChanged)
  Q_PROPERTY(bool stopped READ stopped NOTIFY stoppedChanged)

 public:
  using QObject::QObject;

  QQuickItem* view() const { return view_; }
  void setView(QQuickItem* view);
  bool held() const { return held_; }
  bool stopped() const { return stopped_; }

 Q_SIGNALS:
  void viewChanged();
  void heldChanged();
  void stoppedChanged();

 private Q_SLOTS:
  void onBusyChanged();
  void onCurrentItemChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A press as the platform tells a double click from two clicks.
  struct Press {
    bool valid = false;
    quint64 at = 0;
    QPointF scenePos;
    int button = 0;
  };

  void watchWindow(QQuickWindow* window);
  void connectNotify(const char* property, const char* slot, QMetaObject::Connection& connection);
  bool sliding() const;
  bool onView(const QPointF& scenePos) const;
  bool onPopup(const QPointF& scenePos) const;
  // The page of the view that is drawn on top at the point, or null.
  QQuickItem* pageAt(const QPointF& scenePos) const;
  // Whether this press is the second of a double click; remembers it as the first otherwise.
  bool secondOfDoubleClick(const Press& press);
  bool onPress(const Press& press);
  void hold();
  void release();
  void setHeld(bool held);
  void setStopped(bool stopped);

  QPointer<QQuickItem> view_;
  QPointer<QQuickWindow> window_;
  QMetaObject::Connection busyConnection_;
  QMetaObject::Connection currentConnection_;
  QMetaObject::Connection windowConnection_;
  bool held_ = false;
  bool stopped_ = false;
  // How often the view's pages changed, and at which change a press was held: its release stops
  // that slide only, not the one a click of it set off.
  quint64 changes_ = 0;
  quint64 heldChange_ = 0;
  // The first press of a would-be double click, and whether the view's pages changed since.
  Press firstPress_;
  bool pagesChanged_ = false;
  // From a press that acts on nothing until its release: none of its events reaches the window.
  bool swallowing_ = false;
};
