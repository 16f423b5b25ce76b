#pragma once

#include <QList>
#include <QString>
#include <optional>

// Wave statuses as their wire texts.
namespace wave_status {
inline const QString kDraft = QStringLiteral("WAVE_DRAFT");
inline const QString kRunning = QStringLiteral("WAVE_RUNNING");
inline const QString kCompleted = QStringLiteral("WAVE_COMPLETED");
inline const QString kCancelled = QStringLiteral("WAVE_CANCELLED");
}  // namespace wave_status

// One product line of a member picking.
struct WaveLineInfo {
  QString skuCode;
  qint64 totalQty = 0;

  bool operator==(const WaveLineInfo&) const = default;
};

// One outbound picking in a wave. `state` is the picking's derived state as the server sends it.
struct WavePickingInfo {
  QString number;
  QString partnerCode;
  QString state;
  QList<WaveLineInfo> lines;
  // Why the last run failed for this picking; absent when the server sent none or an empty text.
  std::optional<QString> errorMessage;

  bool isDone() const { return state == QLatin1String("DONE"); }
  bool operator==(const WavePickingInfo&) const = default;
};

// A wave of outbound pickings that the server validates together.
struct WaveInfo {
  qint64 id = 0;
  QString number;
  // The wire text; "WAVE_DRAFT" when the server sent none.
  QString status = wave_status::kDraft;
  QList<WavePickingInfo> members;

  // Completed and cancelled waves cannot run; any other status (also one this client does not
  // know) can.
  bool canRun() const;
  // Members neither done nor cancelled (a member without state counts as pending).
  int pendingCount() const;
  bool operator==(const WaveInfo&) const = default;
};

// What one run did: how many member pickings were validated and how many failed.
struct WaveRunResult {
  int succeeded = 0;
  int failed = 0;

  bool operator==(const WaveRunResult&) const = default;
};
