#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <functional>

#include "core/state/state_holder.h"
#include "core/widgets/in_flight.h"
#include "core/widgets/request_generations.h"
#include "features/approval/presentation/approval_state.h"

class ApprovalFailure;
class ApprovalRepository;
class DictRepository;

// The approvals branch's state: the requests of the chosen status and whether a decision
// (approve, reject, cancel) runs. The list page and the detail page share one.
//
// Every entry point catches: a failure outside the approval family counts as the unknown
// failure (logged), so no load stays loading and no decision stays acting. A decision does not
// start while another one runs; when fetches overlap, the newest request's answer is the one
// shown. It lends its pages the dictionary they read the business types from (`dictionary`, may
// be null).
class ApprovalCubit : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the approvals list page's holder")
  // Nothing to show yet: before the first answer, or a full load runs.
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
  Q_PROPERTY(bool acting READ acting NOTIFY stateChanged)
  // The ApprovalFilter shown, as its chip's index (0 while not ready).
  Q_PROPERTY(int filterIndex READ filterIndex NOTIFY stateChanged)

 public:
  using OnRejected = std::function<void(const ApprovalFailure&)>;
  static constexpr int kPageSize = 50;

  explicit ApprovalCubit(ApprovalRepository& repository, int pageSize = kPageSize,
                         DictRepository* dictionary = nullptr, QObject* parent = nullptr);

  const ApprovalState& state() const { return state_.get(); }
  int pageSize() const { return pageSize_; }
  DictRepository* dictionary() const { return dictionary_; }

  bool loading() const;
  bool ready() const { return std::holds_alternative<ApprovalReady>(state()); }
  bool failed() const { return std::holds_alternative<ApprovalFailureState>(state()); }
  bool showsLoadFailure() const override { return failed(); }
  bool acting() const;
  int filterIndex() const;

  // Shows loading, then lists all requests (whatever filter was chosen before).
  QCoro::Task<void> load();
  // Shows the chosen filter over the current rows at once, then fetches its requests.
  QCoro::Task<void> setFilter(ApprovalFilter filter);
  // Fetches the current filter's requests again (all when nothing is listed).
  QCoro::Task<void> refresh();
  // The decisions; each runs only while the list is shown. An empty comment is not sent. On
  // success the current filter's requests are fetched again; on failure the rows stay and
  // `onRejected` hears of it.
  QCoro::Task<void> approve(qint64 id, QString comment, OnRejected onRejected = {});
  QCoro::Task<void> reject(qint64 id, QString comment, OnRejected onRejected = {});
  QCoro::Task<void> cancel(qint64 id, OnRejected onRejected = {});

 private:
  QCoro::Task<void> _fetch(ApprovalFilter filter);
  QCoro::Task<void> act(std::function<QCoro::Task<void>()> action, OnRejected onRejected);

  ApprovalRepository& repository_;
  int pageSize_;
  DictRepository* dictionary_;
  RequestGenerations fetches_;
  InFlight decisions_;
  StateCell<ApprovalState> state_{*this, ApprovalInitial{}};
};
