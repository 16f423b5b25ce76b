#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include "core/state/state_holder.h"
#include "core/widgets/request_generations.h"
#include "features/loading/presentation/loading_list_state.h"

class LoadingRepository;

// The loading-list page's state. Every load passes through LoadingListLoading; when loads
// overlap, only the newest one's answer is shown. A closed holder publishes nothing.
class LoadingCubit : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the router for the loading-list page")

 public:
  explicit LoadingCubit(LoadingRepository& repository, QObject* parent = nullptr);

  const LoadingListState& state() const { return state_.get(); }
  bool showsLoadFailure() const override {
    return std::holds_alternative<LoadingListFailure>(state());
  }

  // Reads the lists with the filter `status` (absent or empty: all).
  QCoro::Task<void> load(std::optional<QString> status = std::nullopt);
  // Loads again with the filter of the ready state; after a failure or while loading, all lists.
  QCoro::Task<void> refresh();

 private:
  LoadingRepository& repository_;
  RequestGenerations loads_;
  StateCell<LoadingListState> state_{*this, LoadingListLoading{}};
};
