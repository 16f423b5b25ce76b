/*
 * Numbers postings from 1 with a static counter and announces each start on the single
 * PostingNotice. Each end is announced once, because end() zeroes the id and a move leaves the
 * source at 0, so its destructor stays silent.
 */
#include "core/state/posting.h"

#include <utility>

Posting::Posting(Posting&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Posting& Posting::operator=(Posting&& other) noexcept {
  if (this != &other) {
    end();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

Posting::~Posting() {
  end();
}

Posting Posting::begin() {
  static quint64 last = 0;
  Posting started(++last);
  Q_EMIT PostingNotice::instance().began(started.id_);
  return started;
}

void Posting::end() {
  if (const quint64 id = std::exchange(id_, 0)) Q_EMIT PostingNotice::instance().ended(id);
}

PostingNotice& PostingNotice::instance() {
  static PostingNotice notice;
  return notice;
}
