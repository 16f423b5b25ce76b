#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <utility>

#include "core/state/posting.h"

// The base of every state holder: one `stateChanged()` for whatever the holder publishes and one
// closed flag. The state itself lives in a StateCell member; QML reads flattened properties whose
// NOTIFY is `stateChanged`. A one-shot message for the user goes out through `messageRaised`:
// the page host shows it on the window's snack bars for whatever holder its page has, so pages
// and holders never reach the snack bars themselves.
//
//   class PickingCubit : public StateHolder {
//     Q_OBJECT
//     Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
//    public:
//     bool loading() const { return std::holds_alternative<PickingLoading>(state_.get()); }
//    private:
//     StateCell<PickingState> state_{*this, PickingInitial{}};
//   };
class StateHolder : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  // The colour of a one-shot message on the snack bar (the snack bars' kinds, in their order).
  enum class MessageKind { Plain, Info, Success, Warning, Error };
  Q_ENUM(MessageKind)

  bool isClosed() const { return closed_; }

  // From now on nothing is published. Holders that listen to something override it to let go of
  // their sources first and then call this one. The page that owns a holder closes it when the
  // page leaves; application-wide holders close when they are destroyed.
  virtual void close() { closed_ = true; }

  // The page shows that its load failed. A page that is shown again (navigated to while it was
  // still on its stack) is then started anew, as when it was first made, instead of staying on the
  // failure.
  virtual bool showsLoadFailure() const { return false; }

  // A read made without a loading state (after the offline queue sent something, or on return
  // to a list) failed, and the page keeps what it showed. Every page tells it in these same
  // words and look, so the user learns one message: what is shown may be out of date. Nothing
  // once the holder is closed.
  void tellQuietReadFailed();

 Q_SIGNALS:
  void stateChanged();
  // A message in the current language, shown in place of the one on screen: for the snack
  // bars' default time, or for their shorter toast time when `toast`. An empty text only takes
  // the one on screen away.
  void messageRaised(const QString& text, StateHolder::MessageKind kind, bool toast);
  // A read of the records the holder shows (those it follows the offline queue for) came back
  // from the server and is shown: the opening read, a look-up, a pull, the read after an action
  // or after the queue. What the page showed as waiting for them before ends with it (QueueWatch).
  // A holder that shows another's records passes that one's on.
  void recordsRead();

 protected:
  explicit StateHolder(QObject* parent = nullptr) : QObject(parent) {}

  // Raises a message unless the holder is closed or the text is empty.
  void raiseMessage(const QString& text, MessageKind kind = MessageKind::Plain,
                    bool toast = false) {
    if (!closed_ && !text.isEmpty()) Q_EMIT messageRaised(text, kind, toast);
  }
  // A change handed over to the server (sent now, or set to follow the one on its way), once
  // the input was checked: kept until its answer is in. Every posting of a holder starts here,
  // so that the page the worker acted on shows it is on its way and its scan field has the keys
  // back at once: a scan made meanwhile is the page's next look-up, not glued onto the number
  // just entered (see Posting). Nothing once the holder is closed.
  Posting startPosting() const { return closed_ ? Posting() : Posting::begin(); }
  // Tells `recordsRead` unless the holder is closed.
  void tellRecordsRead() {
    if (!closed_) Q_EMIT recordsRead();
  }
  // Takes the message on screen away unless the holder is closed.
  void dismissMessage() {
    if (!closed_) Q_EMIT messageRaised(QString(), MessageKind::Plain, false);
  }

 private:
  bool closed_ = false;
};

// The current state of one holder. A new state is published only when the holder is open and
// the state differs from the current one (states are plain values with ==), and every
// publication is one `stateChanged()` of the holder.
template <class State>
class StateCell {
 public:
  StateCell(StateHolder& owner, State initial) : owner_(owner), state_(std::move(initial)) {}
  StateCell(const StateCell&) = delete;
  StateCell& operator=(const StateCell&) = delete;

  const State& get() const { return state_; }

  // True when `next` was published.
  bool publish(State next) {
    if (owner_.isClosed() || next == state_) return false;
    state_ = std::move(next);
    Q_EMIT owner_.stateChanged();
    return true;
  }

 private:
  StateHolder& owner_;
  State state_;
};
