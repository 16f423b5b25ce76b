#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QSet>

#include "core/state/state_holder.h"
#include "core/widgets/in_flight.h"
#include "core/widgets/request_generations.h"
#include "features/outbound/presentation/outbound_state.h"

class OutboundRepository;

// The outbound page's state: the recent pickings, the picking being worked on, what runs and a
// one-shot message key. Look-ups may run during an action (the scan field stays usable); `busy`
// stays set while any look-up runs. What an action, cancellation or upload keeps busy is the
// picking it was made for (`OutboundReady::running`, `photoBusy`): another picking looked up
// meanwhile can be worked at once, and an action or cancellation does not start while another
// one runs for the same picking. When look-ups overlap, the newest one's answer is shown.
// Every entry point catches: an error outside the outbound family is the unknown failure
// (logged). A closed holder publishes nothing.
class OutboundCubit : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the router for the outbound page")

 public:
  explicit OutboundCubit(OutboundRepository& repository, std::function<quint64()> session = {},
                         QObject* parent = nullptr);

  const OutboundState& state() const { return state_.get(); }

  // The recent list; on failure an empty ready state without message.
  QCoro::Task<void> load();
  // The recent list again; a failure keeps the old one silently.
  QCoro::Task<void> refreshRecent();
  // Looks a picking up by its number (already trimmed); an empty number does nothing.
  QCoro::Task<void> lookupByNumber(QString number);
  // Runs `action` on `target`, or on the working picking when none is given (a sheet names the
  // picking it was opened for, whatever the page works on meanwhile); `cartons` and
  // `consumables` are for a pack only.
  QCoro::Task<void> act(OutboundAction action,
                        std::optional<QList<PackCartonDraft>> cartons = std::nullopt,
                        std::optional<QList<PackConsumableDraft>> consumables = std::nullopt,
                        std::optional<OutboundPicking> target = std::nullopt);
  // Cancels `target`, or the working picking when none is given (the confirmation names the
  // picking it was asked for).
  QCoro::Task<void> cancel(std::optional<OutboundPicking> target = std::nullopt);
  // Uploads the picture and archives it to `target` (the picking it was taken for), or to the
  // picking working now when none is given.
  QCoro::Task<void> capturePhoto(QString filePath,
                                 std::optional<OutboundPicking> target = std::nullopt);
  // Reads the recent list and the working picking `working` again, quietly: the offline queue has
  // sent or dropped an outbound operation. The picking's answer is shown only while it is still
  // the working one and nothing newer about it was shown meanwhile (an action's own read, a
  // look-up). A read that fails keeps what is shown; the failure is the message, once for both.
  // False when one failed.
  QCoro::Task<bool> rereadQuietly(std::optional<qint64> working);
  // The picking's photos; failures go to the caller.
  QCoro::Task<QList<PickingPhoto>> photosOf(OutboundPicking picking);
  Q_INVOKABLE void clearMessage();

 private:
  OutboundReady ready() const;
  // The recent list again; the failure's key when it failed while it was the newest read.
  QCoro::Task<std::optional<QString>> readRecent();
  // The working picking `id` again (see rereadQuietly); the failure's key when it failed while
  // its answer would have been shown.
  QCoro::Task<std::optional<QString>> rereadWorking(qint64 id);
  // Publishes the current ready state changed by `edit`, with the busy flags as they stand.
  template <class Edit>
  void publish(Edit edit);
  using PickingAction = std::function<QCoro::Task<void>(const OutboundPicking&)>;
  // `waitingKey`: the message when the same action for the picking already waits in the queue.
  // `name`: the action's name while it runs (`OutboundReady::running`).
  QCoro::Task<void> runAction(QString name, PickingAction action, QString successKey,
                              QString waitingKey,
                              std::optional<OutboundPicking> target = std::nullopt);

  OutboundRepository& repository_;
  RequestGenerations lookups_;
  RequestGenerations recentLoads_;
  RequestGenerations rereads_;
  // Counts the working pickings published by look-ups and actions, so that a quiet re-read that
  // started before one of them does not overwrite it.
  quint64 workingShown_ = 0;
  InFlight lookupsRunning_;
  // Actions and uploads run one at a time per picking, keyed by its id.
  InFlight actions_;
  InFlight photos_;
  // The name of the action last started for each picking, and the pickings an upload was
  // started for: read together with the keys that still run.
  QHash<qint64, QString> runningActions_;
  QSet<qint64> uploading_;
  StateCell<OutboundState> state_{*this, OutboundLoading{}};
};
