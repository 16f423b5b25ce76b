#pragma once

#include <QObject>

// Cancels the requests it was handed to. A cancelled request fails with an unknown-category
// ApiException; cancelling twice, or after the request ended, does nothing.
class HttpCancelToken : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  bool isCancelled() const { return cancelled_; }
  void cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    Q_EMIT cancelled();
  }

 Q_SIGNALS:
  void cancelled();

 private:
  bool cancelled_ = false;
};
