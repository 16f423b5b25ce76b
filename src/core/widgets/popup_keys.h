#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QString>

// The keys and what opens over the pages of a window (its dialogs, sheets, lists and menus, all
// in the window's overlay), decided once for every popup whoever opened it:
//
// - A list of choices or a menu takes the keys while it is open, however it was opened: the
//   mouse opens a drop-down's list without giving the box the focus (a scan field keeps it), so
//   Up, Down, Enter and Esc would go to the page under it. The keys go back where they were once
//   it closes.
// - A dialog or sheet steps aside (`makingWay`) while a page opened from it is on top (a camera
//   page lies below the overlay), and comes back once its own page is on top again: Esc leaves
//   that page first.
// - A scan (typed text, then Enter) reaches nothing but an input while something is open over
//   the page: a Space within its text presses no button, its Enter presses nothing and chooses
//   nothing, and `scanNotUsed` tells the worker. Enter alone, Space alone and every other key
//   still work the focused control.
//
// Made by the window's `PageKeys`, which asks it to follow the page on top.
class PopupKeys : public QObject {
  Q_OBJECT

 public:
  explicit PopupKeys(QObject* parent = nullptr);
  ~PopupKeys() override;

  void setWindow(QQuickWindow* window);
  // The page on top changed: the dialogs and sheets of a page that is no longer on top make way
  // for the page above it, and those of the page on top show again.
  void followPages();
  // The control that holds the keys for the open list, or null.
  QQuickItem* listKeys() const { return listKeys_; }
  // Whether something open over the page holds the keys: the focus lies in the overlay, or a
  // modal popup, list or menu shows.
  bool heldOverPage() const;

 Q_SIGNALS:
  // Text typed while something open over the page held the keys, then Enter: nothing took it.
  void scanNotUsed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void findOverlay();
  void popupsChanged();
  void takeListKeys(QObject* list, QQuickItem* item);
  void giveListKeysBack();
  bool filterKey(QKeyEvent* key);

  struct Shown {
    QPointer<QObject> popup;
    // The page whose it is: the one that declares it, or the one on top when it opened.
    QPointer<QQuickItem> page;
  };

  QPointer<QQuickWindow> window_;
  QPointer<QQuickItem> overlay_;
  // The dialogs and sheets shown, with their pages.
  QList<Shown> shown_;
  // The list that was given the keys, the control that holds them for it, and where they were.
  QPointer<QObject> list_;
  QPointer<QQuickItem> listKeys_;
  QPointer<QQuickItem> keysBefore_;
  // What was typed since the last key that was not text, while something open held the keys.
  QString typed_;
  // Keys whose press was kept from the control: their release is kept too.
  QSet<int> keptPresses_;
};
