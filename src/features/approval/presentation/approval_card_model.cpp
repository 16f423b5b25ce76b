/*
 * Hands each approval card's fields to QML under fixed role names, reading every value straight
 * from the stored row.
 */
#include "features/approval/presentation/approval_card_model.h"

QHash<int, QByteArray> ApprovalCardModel::roleNames() const {
  return {{IdTextRole, "idText"},           {TitleRole, "title"},
          {StatusLabelRole, "statusLabel"}, {StatusColorRole, "statusColor"},
          {StepTextRole, "stepText"},       {SubtitleRole, "subtitle"},
          {PendingRole, "pending"},         {NumberRole, "number"}};
}

QVariant ApprovalCardModel::roleData(const ApprovalCardRow& row, int role) const {
  switch (role) {
    case IdTextRole:
      // The id goes out as decimal text, the same form ApprovalPageController::find parses back
      // into an id.
      return QString::number(row.id);
    case TitleRole:
      return row.title;
    case NumberRole:
      return row.number;
    case StatusLabelRole:
      return row.statusLabel;
    case StatusColorRole:
      return row.statusColor;
    case StepTextRole:
      return row.stepText;
    case SubtitleRole:
      return row.subtitle;
    case PendingRole:
      return row.pending;
    // An unknown role yields an invalid QVariant rather than any field.
    default:
      return {};
  }
}
