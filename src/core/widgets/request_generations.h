#pragma once

#include <QtGlobal>
#include <functional>

class UserAuthCache;

// Tells whether an answer may still be applied when it arrives. A ticket is taken when a request
// starts; it remembers the session generation of the sign-in cache (raised at every sign-in and
// sign-out) and the number of the request. When the answer comes:
// - `sameSession` is false once the user signed out or another user signed in: drop it;
// - `isNewest` is false also when a later request of the same kind started: the newest request
//   wins, so an older, slower answer never overwrites a newer one.
class RequestGenerations {
 public:
  struct Ticket {
    quint64 session = 0;
    quint64 request = 0;
  };

  // `session` reads the current session generation; without one every ticket is of one session.
  explicit RequestGenerations(std::function<quint64()> session = {});
  // Over the sign-in cache (which must outlive this object).
  static std::function<quint64()> sessionOf(const UserAuthCache* cache);

  Ticket begin();
  bool sameSession(const Ticket& ticket) const { return ticket.session == currentSession(); }
  bool isNewest(const Ticket& ticket) const {
    return sameSession(ticket) && ticket.request == latest_;
  }

 private:
  quint64 currentSession() const { return session_ ? session_() : 0; }

  std::function<quint64()> session_;
  quint64 latest_ = 0;
};
