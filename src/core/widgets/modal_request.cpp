/*
 * Keeps one request's parameters and lets only its first ending, by finish or dismiss, emit
 * `finished`.
 */
#include "core/widgets/modal_request.h"

ModalRequest::ModalRequest(Params params, QObject* parent)
    : QObject(parent), p_(std::move(params)), component_(p_.contentComponent), model_(p_.model) {}

void ModalRequest::finish(const QVariant& result) {
  if (done_) return;
  done_ = true;
  Q_EMIT finished(result);
}

void ModalRequest::dismiss() {
  finish(p_.kind == Kind::Confirm ? QVariant(false) : QVariant());
}
