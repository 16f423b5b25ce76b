#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "core/widgets/popup_keys.h"
#include "core/widgets/scan_keys.h"

// What `PageKeys` attaches: on the item that hosts a page, whether the page is on top
// (`PageKeys.top`, which makes the item a page); on an input, whether it is its page's home for
// keys (`PageKeys.home`), whether it takes codes (`PageKeys.codes`: a scan replaces its text;
// `PageKeys.codeList`: it holds several codes, and a scan is added after them) and whether it
// holds what the worker signs in or proves who they are with (`PageKeys.credential`: a fast
// burst of keys is typed into it, as a password manager or a badge types it).
class PageKeysAttached : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool top READ onTop WRITE setOnTop NOTIFY topChanged)
  Q_PROPERTY(bool home READ home WRITE setHome NOTIFY homeChanged)
  Q_PROPERTY(bool codes READ codes WRITE setCodes NOTIFY codesChanged)
  Q_PROPERTY(bool codeList READ codeList WRITE setCodeList NOTIFY codeListChanged)
  Q_PROPERTY(bool credential READ credential WRITE setCredential NOTIFY credentialChanged)
  // On the item that hosts a page: a posting of the page is on its way.
  Q_PROPERTY(bool posting READ posting WRITE setPosting NOTIFY postingChanged)

 public:
  explicit PageKeysAttached(QObject* parent);
  ~PageKeysAttached() override;

  QQuickItem* item() const { return qobject_cast<QQuickItem*>(parent()); }
  bool isPage() const { return page_; }
  bool onTop() const { return onTop_; }
  void setOnTop(bool onTop);
  bool home() const { return home_; }
  void setHome(bool home);
  bool codes() const { return codes_ || codeList_; }
  void setCodes(bool codes);
  bool codeList() const { return codeList_; }
  void setCodeList(bool codeList);
  bool credential() const { return credential_; }
  void setCredential(bool credential);
  bool posting() const { return posting_; }
  void setPosting(bool posting);

  // Whether the item may take the keys now: it shows, and it lies on the page on top (or in a
  // dialog or sheet) and not behind an open dialog or sheet.
  Q_INVOKABLE bool mayTakeKeys() const;
  // Gives the item the keys when it may take them and nothing else of its page holds them (the
  // focus sits on no control): a home field that shows once its page has loaded.
  Q_INVOKABLE void offerKeys() const;
  // On a page: something on it ended (a posting or look-up answered). Its home field takes the
  // keys back with the text selected, unless the user is typing into another field of it.
  Q_INVOKABLE void workEnded() const;
  // On a page: a posting of it was sent. Its home field takes the keys back at once with the
  // text selected (the field the posting was sent from is done), so that a scan made while the
  // posting is on its way is the page's next look-up, not glued onto the number just sent.
  Q_INVOKABLE void workSent() const;
  // The first control of `within` that Tab reaches, shows and is on (the window's own search
  // for where the keys start in something that opens), or null.
  Q_INVOKABLE QQuickItem* firstControl(QQuickItem* within) const;
  // The same control of the next row of `rows` (a list view or a repeater) from the row at
  // `index` on, once the row's control named `name` went with its action
  // (`ListTabOrder::sameControlNear`, which the window's own keys use too), or null.
  Q_INVOKABLE QQuickItem* sameControlNear(QQuickItem* rows, int index, const QString& name) const;
  // The index of the row of `rows` that holds `item`, or -1.
  Q_INVOKABLE int rowIndexIn(QQuickItem* rows, QQuickItem* item) const;

 Q_SIGNALS:
  void topChanged();
  void homeChanged();
  void codesChanged();
  void codeListChanged();
  void credentialChanged();
  void postingChanged();

 private:
  bool page_ = false;
  bool onTop_ = false;
  bool home_ = false;
  bool codes_ = false;
  bool codeList_ = false;
  bool credential_ = false;
  bool posting_ = false;
};

// Where the keys go in a window of pages: a scanner types into whatever holds the keyboard focus,
// so the window decides it in one place.
//
// - Only the page on top holds the focus. A page under another, or in a branch that is not shown,
//   never takes it (a control of it that tries gives it straight back), and the page that comes
//   on top takes it: its home field, with its text selected, or else the control of it that had
//   the focus last (the one that opened the page above it).
// - After a dialog or sheet closes, and whenever the focus falls to no control of the page (the
//   control that held it went away), the page's home field takes it back with its text selected,
//   so the next scan replaces the last code. So it does after a posting is sent, and after a
//   click that gave a control that is no input the keys: a click leaves no button holding them,
//   whatever the button's own focus policy. A control held down keeps them until it is let go:
//   taken from it mid-press, a button drops its press and the click does nothing.
// - On a page with no home field, a control switched off while its action runs keeps its place:
//   Qt gives it the keys again once it is switched on, and the page does not take them meanwhile.
//   A control that is hidden or still off once the page's work ended (a one-way action such as
//   cancelling a wave) hands them to the page's next control in Tab order, so the work goes on
//   there and not at the window's first control.
// - A dialog or sheet that opens with no input focused gives the focus to its first input; a
//   question (a dialog without one) gives it to the choice that changes nothing, the first button
//   whose role in its button box rejects, so that a deliberate Enter never answers yes.
// - What opens over a page (lists, menus, dialogs and sheets): `PopupKeys`.
// - A scan, told from typing by its speed, and where it may go: `ScanKeys`.
//
// One per window (`window`); the pages and their home fields say what they are through the
// attached properties.
class PageKeys : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_ATTACHED(PageKeysAttached)
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

 public:
  explicit PageKeys(QObject* parent = nullptr);
  ~PageKeys() override;

  static PageKeysAttached* qmlAttachedProperties(QObject* object);

  QQuickWindow* window() const { return window_; }
  void setWindow(QQuickWindow* window);

  // The innermost page on top in `window`, or null.
  static QQuickItem* topPage(QQuickWindow* window);
  // The home field of `page` that shows and takes input, or null.
  static QQuickItem* homeOf(QQuickItem* page);
  // The innermost page that holds `item`, or null.
  static PageKeysAttached* pageOf(const QQuickItem* item);
  // The overlay of `window`, where its dialogs and sheets lie.
  static QQuickItem* overlayOf(QQuickWindow* window);
  // Whether the window of the pages holds keys back now, not knowing yet whether they are a scan.
  static bool holdsKeys(QQuickWindow* window);
  // Whether the input takes codes (`PageKeys.codes` or `PageKeys.codeList`).
  static bool takesCodes(const QQuickItem* input);
  // Whether the input holds several codes (`PageKeys.codeList`).
  static bool takesCodeList(const QQuickItem* input);
  // Whether every key typed into the input goes into it as typed, however fast
  // (`PageKeys.credential`).
  static bool takesTyping(const QQuickItem* input);
  // Whether something open over the pages of `window` holds the keys (`PopupKeys`).
  static bool heldOverPage(QQuickWindow* window);
  // The scan field of the page on top in `window`, with nothing open over the page: its home
  // field when it takes codes, else its one code field that shows; null otherwise.
  static QQuickItem* scanFieldOnTop(QQuickWindow* window);

  // Why the page on top is given the keys, weakest first.
  enum class Settle {
    None,
    // The control that held them went away: only when no control holds them now.
    Fallen,
    // Work on the page ended: unless another field of it is being typed into.
    WorkEnded,
    // A posting of the page was sent: unless the next code is being typed into the home field.
    Sent,
    // A click gave them to a control that is no input.
    Clicked,
    // The page came on top, or a dialog or sheet over it closed.
    Home,
  };
  // Asks the window of `item` (every window, when it has none yet) to settle its keys.
  static void settleWindowOf(QQuickItem* item, Settle why);

 Q_SIGNALS:
  void windowChanged();
  // A scan met nothing that takes codes (`ScanKeys`), or typed text and its Enter met something
  // open over the page that takes no text (`PopupKeys`): nothing took it. `message` says why,
  // in the language of the window.
  void scanNotUsed(const QString& message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void focusMoved();
  // Follows `now`, the item that holds the keys, until it loses them.
  void track(QQuickItem* now);
  // Gives the page on top the keys soon, as `why` asks.
  void settleSoon(Settle why);
  void settle();
  // The focus went where it may not be: back to the open dialog, or to the page on top.
  void giveBack();
  // On `top` without a home field, once the page's work ended (and no posting of it is on its
  // way), when the control that had the keys last is hidden or off: the same control of the
  // next row or card when it is in a list or table's row, else the control after it in Tab
  // order; null otherwise.
  QQuickItem* nextAfterGone(QQuickItem* top, Settle why) const;
  // The first input of the modal popup that holds `item`, when the popup holds the focus on no
  // control yet.
  void focusFirstInput();

  PopupKeys popups_;
  // Given the window after `popups_` (`setWindow`): Qt asks the filter installed last first, so
  // a scan is known before what is open over the page sees its keys.
  ScanKeys scans_;
  QPointer<QQuickWindow> window_;
  QPointer<QQuickItem> last_;
  bool lastInModal_ = false;
  // The focus left a dialog or sheet and has not landed on the page yet.
  bool leftModal_ = false;
  // The control that held the keys and was switched off (a button while its action runs).
  QPointer<QQuickItem> switchedOff_;
  // The control of a page that held the keys last (not one in a dialog or sheet).
  QPointer<QQuickItem> lastControl_;
  // The control that a click gave the keys to.
  QPointer<QQuickItem> clicked_;
  QTimer settleTimer_;
  QTimer firstInputTimer_;
  Settle pending_ = Settle::None;
  // A settle waits for the control held down under the pointer to be let go.
  bool waitsForRelease_ = false;
  bool moving_ = false;
};
