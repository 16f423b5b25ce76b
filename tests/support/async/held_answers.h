#pragma once

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <memory>
#include <unordered_map>

// Opened once; a call waits on its own gate, so answering one call never wakes another.
class AnswerGate : public QObject {
  Q_OBJECT
 public:
  void open() { Q_EMIT opened(); }
 Q_SIGNALS:
  void opened();
};

// Answers for calls that wait until the test settles them, one by one and in any order. A
// fake numbers its calls and awaits `answer(call)`; the test calls `settle(call, value)`.
template <class T>
class HeldAnswers {
 public:
  QCoro::Task<T> answer(int call) {
    AnswerGate* gate = gateOf(call);
    if (!values_.contains(call)) co_await qCoro(gate, &AnswerGate::opened);
    co_return values_.value(call);
  }
  void settle(int call, T value) {
    values_.insert(call, std::move(value));
    gateOf(call)->open();
  }

 private:
  AnswerGate* gateOf(int call) {
    auto& gate = gates_[call];
    if (!gate) gate = std::make_unique<AnswerGate>();
    return gate.get();
  }

  QHash<int, T> values_;
  std::unordered_map<int, std::unique_ptr<AnswerGate>> gates_;
};
