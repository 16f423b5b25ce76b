#pragma once

#include <QList>
#include <QObject>
#include <optional>

// The kinds of connection a device can have at once; `none` means no connection at all.
enum class ConnectionKind { bluetooth, wifi, ethernet, mobile, vpn, satellite, other, none };

// The device counts as connected unless the report holds `none` (an empty report counts as
// connected).
bool isConnected(const QList<ConnectionKind>& kinds);

// The platform's view of the device's connections.
class ConnectivityMonitor : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~ConnectivityMonitor() override = default;

  // The connections right now; absent when the platform cannot tell.
  virtual std::optional<QList<ConnectionKind>> current() = 0;

 Q_SIGNALS:
  // A new report, only when it differs from the previous one.
  void changed(const QList<ConnectionKind>& kinds);
};
