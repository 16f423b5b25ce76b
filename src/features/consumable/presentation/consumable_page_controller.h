#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "core/state/state_holder.h"
#include "core/widgets/in_flight.h"
#include "core/widgets/request_generations.h"
#include "features/consumable/domain/consumable_info.h"
#include "features/consumable/presentation/consumable_list_model.h"
#include "features/consumable/presentation/consumable_page_rules.h"

class ConsumableAdjustForm;
class ConsumableRepository;

struct ConsumablePageState {
  // The last list that loaded; kept through failed reloads.
  QList<ConsumableInfo> items;
  bool listing = true;  // a load runs
  // Ids whose adjustment runs.
  QSet<qint64> adjusting;
  // What the last load failed with (the server's message), none while a load runs.
  std::optional<QString> error;
  QString search;

  friend bool operator==(const ConsumablePageState&, const ConsumablePageState&) = default;
};

// The consumables page's holder, made by its binding: the list with its search, the reloads and
// the stock-in / issue adjustments, whose outcome it raises as a message. The newest load
// wins; a load or an adjustment that ends after the user signed out or another user signed in
// changes nothing.
class ConsumablePageController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the consumable page's binding")
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY stateChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  // Nothing to show yet: a progress indicator instead of the list.
  Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY stateChanged)
  Q_PROPERTY(bool showError READ showError NOTIFY stateChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
  Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY stateChanged)
  Q_PROPERTY(ConsumableListModel* items READ items CONSTANT)

 public:
  // `session` tells sign-ins apart (RequestGenerations::sessionOf).
  ConsumablePageController(ConsumableRepository& repository, std::function<quint64()> session,
                           QObject* parent = nullptr);

  const ConsumablePageState& state() const { return state_.get(); }
  QString search() const { return state().search; }
  void setSearch(const QString& search);
  bool loading() const { return state().listing || !state().adjusting.isEmpty(); }
  bool showSpinner() const { return loading() && state().items.isEmpty(); }
  bool showError() const { return !showSpinner() && state().error.has_value(); }
  QString errorText() const { return state().error.value_or(QString()); }
  bool showEmpty() const { return !showSpinner() && !showError() && items_->count() == 0; }
  ConsumableListModel* items() const { return items_; }

  // Loads the list (on opening, pull-to-refresh, retry, and after an adjustment).
  Q_INVOKABLE void load();
  // Runs the adjustment that `form` holds once it was submitted valid; nothing while that
  // consumable's adjustment still runs.
  Q_INVOKABLE void adjust(ConsumableAdjustForm* form);

  QCoro::Task<void> loadTask();
  QCoro::Task<void> adjustTask(qint64 id, bool stockIn, consumable_rules::AdjustInput input);

 private:
  void publish(ConsumablePageState next);
  void say(const QString& text, bool isError);
  void busyChanged();

  ConsumableRepository& repository_;
  RequestGenerations loads_;
  RequestGenerations adjustments_;
  InFlight inFlight_;
  ConsumableListModel* items_;
  StateCell<ConsumablePageState> state_{*this, {}};
};
