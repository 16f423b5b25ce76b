#pragma once

#include <QObject>
#include <QtGlobal>

// A change sent to the server on a worker's act, while it is on its way. A holder starts one
// where it sends (`StateHolder::startPosting`, after the input was checked) and keeps it until
// the answer is in; it ends when it goes, whatever the coroutine that holds it did.
//
// The page on top when a posting starts is the page the worker acted on: it shows that the
// posting is on its way, and its scan field takes the keys back at once (`PostingNotice`,
// followed by every page's entry). Nothing else needs to tell the page, so a page cannot forget
// it, whichever holder (its own, or one it works through or shares) does the sending.
class Posting {
 public:
  // One that stands for nothing (a holder that was closed already).
  Posting() = default;
  Posting(Posting&& other) noexcept;
  Posting& operator=(Posting&& other) noexcept;
  Posting(const Posting&) = delete;
  Posting& operator=(const Posting&) = delete;
  ~Posting();

  // Starts one.
  static Posting begin();

  bool isRunning() const { return id_ != 0; }
  // Ends it now (the answer is in, though the holder goes on with it).
  void end();

 private:
  explicit Posting(quint64 id) : id_(id) {}
  quint64 id_ = 0;
};

// Announces the postings of the process as they start and end.
class PostingNotice : public QObject {
  Q_OBJECT

 public:
  static PostingNotice& instance();

 Q_SIGNALS:
  void began(quint64 id);
  void ended(quint64 id);

 private:
  PostingNotice() = default;
};
