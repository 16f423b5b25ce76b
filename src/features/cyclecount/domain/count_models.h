#pragma once

#include <QString>

// Wire values of the plan and task statuses, held as text.
namespace count_status {
inline const QString kDraft = QStringLiteral("DRAFT");
inline const QString kInProgress = QStringLiteral("IN_PROGRESS");
inline const QString kPending = QStringLiteral("PENDING");
inline const QString kCounted = QStringLiteral("COUNTED");
}  // namespace count_status

// One count plan: a set of count tasks worked while the warehouse keeps running. Only plans in
// progress are counted on the screen.
struct CountPlanInfo {
  qint64 id = 0;
  QString planNumber;
  QString name;
  QString status = count_status::kDraft;
  int totalTasks = 0;
  int countedTasks = 0;

  bool inProgress() const { return status == count_status::kInProgress; }

  bool operator==(const CountPlanInfo&) const = default;
};

// One count task: one SKU at one location. A blind task carries the book quantity the server
// sends; the screens never show it before the task is counted.
struct CountTaskInfo {
  qint64 id = 0;
  qint64 planId = 0;
  qint64 locationId = 0;
  QString locationName;
  QString skuCode;
  qint64 expectedQty = 0;  // the book quantity
  qint64 countedQty = 0;
  qint64 varianceQty = 0;  // counted minus book, as the server computes it
  bool blind = false;
  QString status = count_status::kPending;

  bool isPending() const { return status == count_status::kPending; }
  bool isCounted() const { return status == count_status::kCounted; }

  bool operator==(const CountTaskInfo&) const = default;
};
