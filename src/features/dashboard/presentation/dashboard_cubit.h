#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <functional>

#include "core/state/state_holder.h"
#include "core/widgets/request_generations.h"
#include "features/dashboard/presentation/dashboard_state.h"

class DashboardRepository;

// The dashboard's statistics. A load asks, one after another, for the overview (required: its
// failure is the failure state), the location names, the stock aging and the movement trend
// (each empty when its call fails). Of overlapping loads the newest decides; answers that arrive
// after the session changed or the holder closed are dropped.
class DashboardCubit : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the router for the dashboard")
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)

 public:
  // `session` reads the sign-in cache's session generation (none: one session throughout).
  explicit DashboardCubit(DashboardRepository& repository, std::function<quint64()> session = {},
                          QObject* parent = nullptr);

  const DashboardState& state() const { return state_.get(); }
  // Initial counts as loading: the page shows its placeholder until the first answer.
  bool loading() const {
    return std::holds_alternative<DashboardInitial>(state()) ||
           std::holds_alternative<DashboardLoading>(state());
  }
  bool ready() const { return std::holds_alternative<DashboardReady>(state()); }
  bool failed() const { return std::holds_alternative<DashboardFailureState>(state()); }

  // Completes when this load has published its last state.
  QCoro::Task<void> load();
  // For the page: pull to refresh, F5 and retry.
  Q_INVOKABLE void reload();

 private:
  DashboardRepository& repository_;
  RequestGenerations loads_;
  StateCell<DashboardState> state_{*this, DashboardInitial{}};
};
