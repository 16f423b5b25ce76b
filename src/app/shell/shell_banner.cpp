/*
 * Decides the banner's kind and count from the connectivity state and from properties found by
 * name on the pending source. It recomputes on their signals and shows a kind change at once. A
 * change of the count alone is held back until `countInterval` has passed since the last shown
 * change.
 */
#include "app/shell/shell_banner.h"

#include <algorithm>

#include "core/connectivity/connectivity_bloc.h"

ShellBanner::ShellBanner(ConnectivityBloc* connectivity, QObject* pendingSource, QObject* parent,
                         std::chrono::milliseconds countInterval)
    : QObject(parent),
      connectivity_(connectivity),
      pendingSource_(pendingSource),
      countInterval_(std::clamp(countInterval, std::chrono::milliseconds(0),
                                std::chrono::milliseconds(10000))) {
  countTimer_.setSingleShot(true);
  connect(&countTimer_, &QTimer::timeout, this, &ShellBanner::update);
  if (connectivity)
    connect(connectivity, &ConnectivityBloc::stateChanged, this, &ShellBanner::update);
  if (pendingSource) {
    const QMetaObject* meta = pendingSource->metaObject();
    const int index = meta->indexOfProperty("pendingCount");
    // A `QMetaMethod` slot is needed to connect to a notify signal known only as a `QMetaMethod`.
    const QMetaMethod updateSlot = metaObject()->method(metaObject()->indexOfSlot("update()"));
    if (index >= 0) {
      pendingProperty_ = meta->property(index);
      // A property without a notify signal is still read, but only when some other change calls
      // `update`.
      if (pendingProperty_.hasNotifySignal())
        connect(pendingSource, pendingProperty_.notifySignal(), this, updateSlot);
    }
    if (const int stalled = meta->indexOfProperty("stalled"); stalled >= 0) {
      stalledProperty_ = meta->property(stalled);
      if (stalledProperty_.hasNotifySignal())
        connect(pendingSource, stalledProperty_.notifySignal(), this, updateSlot);
    }
  }
  // The first reading: with None and 0, nothing is emitted; anything else is shown at once, since
  // `shown_` is still invalid.
  update();
}

ShellBanner::Kind ShellBanner::kindFor(bool offline, int pendingCount, bool stalled) {
  if (offline) return Kind::Offline;
  if (stalled) return Kind::Stalled;
  return pendingCount > 0 ? Kind::Pending : Kind::None;
}

void ShellBanner::update() {
  // A destroyed connectivity object leaves the `QPointer` null, which counts as online.
  const bool offline = connectivity_ && connectivity_->isOffline();
  const int pending = pendingSource_ && pendingProperty_.isValid()
                          ? pendingProperty_.read(pendingSource_).toInt()
                          : 0;
  const bool stalled = pendingSource_ && stalledProperty_.isValid() &&
                       stalledProperty_.read(pendingSource_).toBool();
  const Kind kind = kindFor(offline, pending, stalled);
  if (kind == kind_ && pending == pendingCount_) return;
  // Count-only change. With 250 ms and the last change shown 100 ms ago, the timer fires in 150 ms
  // and `update` then reads the latest count. An active timer is not restarted, so further changes
  // do not push the display back.
  if (kind == kind_ && shown_.isValid()) {
    const auto since = std::chrono::milliseconds(shown_.elapsed());
    if (since < countInterval_) {
      if (!countTimer_.isActive()) countTimer_.start(countInterval_ - since);
      return;
    }
  }
  // Whatever is shown now is the latest state, so a pending delayed update is not needed.
  countTimer_.stop();
  shown_.start();
  kind_ = kind;
  pendingCount_ = pending;
  Q_EMIT changed();
}
