#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>

// One approval request as the screens show it. Absent fields read as their defaults: no status
// is a pending request, no step counts as step 1 of 1.
struct ApprovalInfo {
  qint64 id = 0;
  QString title;
  QString bizType;
  QString bizRef;
  QString summary;
  // The wire name: "PENDING", "APPROVED", "REJECTED" or "CANCELLED".
  QString status = QStringLiteral("PENDING");
  qint64 applicantId = 0;
  std::optional<QString> comment;
  // As the server sent it.
  std::optional<QString> createdAt;
  int currentStep = 1;
  int totalSteps = 1;

  bool isPending() const { return status == QLatin1String("PENDING"); }
  bool operator==(const ApprovalInfo&) const = default;
};
Q_DECLARE_METATYPE(ApprovalInfo)

// Which requests the list shows, in the order of the filter chips.
enum class ApprovalFilter { all, pending, approved, rejected, cancelled };

inline constexpr int kApprovalFilterCount = 5;

// The status a filter asks for; none for `all`.
std::optional<QString> statusOf(ApprovalFilter filter);
