#pragma once

#include <QList>
#include <QString>
#include <variant>

#include "features/approval/domain/approval_models.h"

// Before the first load.
struct ApprovalInitial {
  bool operator==(const ApprovalInitial&) const = default;
};
// A full load runs.
struct ApprovalLoading {
  bool operator==(const ApprovalLoading&) const = default;
};
// The requests of `filter` (shown, or being fetched over the old rows), and whether a decision
// runs.
struct ApprovalReady {
  ApprovalFilter filter = ApprovalFilter::all;
  QList<ApprovalInfo> items;
  bool acting = false;

  ApprovalReady copyWith(std::optional<ApprovalFilter> nextFilter,
                         std::optional<bool> nextActing) const {
    return {nextFilter.value_or(filter), items, nextActing.value_or(acting)};
  }
  bool operator==(const ApprovalReady&) const = default;
};
// The list could not be loaded; `failure` names the failure's class.
struct ApprovalFailureState {
  QString failure;
  bool operator==(const ApprovalFailureState&) const = default;
};

using ApprovalState =
    std::variant<ApprovalInitial, ApprovalLoading, ApprovalReady, ApprovalFailureState>;
