/*
 * Maps QNetworkInformation's reachability to connection kinds and emits changed only when the
 * kinds differ from the last ones seen.
 */
#include "core/connectivity/network_information_monitor.h"

NetworkInformationMonitor::NetworkInformationMonitor(QObject* parent)
    : ConnectivityMonitor(parent) {
  // instance() is asked for only when a backend has loaded. Otherwise `info_` stays null, and
  // current answers nothing.
  if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    info_ = QNetworkInformation::instance();
  if (!info_) return;
  // The starting reachability seeds `last_`, so a first signal that keeps the same kinds is not
  // reported.
  last_ = kindsOf(info_->reachability());
  connect(info_, &QNetworkInformation::reachabilityChanged, this,
          &NetworkInformationMonitor::onReachabilityChanged);
}

std::optional<QList<ConnectionKind>> NetworkInformationMonitor::current() {
  if (!info_) return std::nullopt;
  return kindsOf(info_->reachability());
}

QList<ConnectionKind> NetworkInformationMonitor::kindsOf(
    QNetworkInformation::Reachability reachability) {
  if (reachability == QNetworkInformation::Reachability::Disconnected)
    return {ConnectionKind::none};
  // Every other reachability, Unknown and Local included, maps to the single kind `other`.
  return {ConnectionKind::other};
}

void NetworkInformationMonitor::onReachabilityChanged(
    QNetworkInformation::Reachability reachability) {
  const QList<ConnectionKind> kinds = kindsOf(reachability);
  // Site and Online both read as a connection; only a real change is worth a report.
  if (last_ == kinds) return;
  last_ = kinds;
  Q_EMIT changed(kinds);
}
