#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>

#include "core/widgets/keyed_list_model.h"

// One card of the narrow approvals list, worded for the current language.
struct ApprovalCardRow {
  qint64 id = 0;
  QString title;
  QString statusLabel;
  QColor statusColor;
  // "2/3"; empty for a single step.
  QString stepText;
  QString subtitle;
  bool pending = false;
  // The request's reference ("AP-2025-0051"), which the decision dialog names.
  QString number;

  bool operator==(const ApprovalCardRow&) const = default;
};

// The cards of the narrow approvals list, updated in place by request id.
class ApprovalCardModel : public KeyedListModel<ApprovalCardRow, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the approvals page's controller")

 public:
  enum Role {
    IdTextRole = Qt::UserRole + 1,
    TitleRole,
    StatusLabelRole,
    StatusColorRole,
    StepTextRole,
    SubtitleRole,
    PendingRole,
    NumberRole,
  };

  using KeyedListModel::KeyedListModel;

  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const ApprovalCardRow& row) const override { return row.id; }
  QVariant roleData(const ApprovalCardRow& row, int role) const override;
};
