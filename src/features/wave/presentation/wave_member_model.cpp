/*
 * Gives QML the texts of a wave's member pickings, one row per picking keyed by its number. Each
 * read builds its texts from the catalog. For that reason the constructor reports every row
 * changed when the language changes.
 */
#include "features/wave/presentation/wave_member_model.h"

#include <QVariantMap>

#include "core/utilities/format_utils.h"
#include "features/wave/presentation/wave_presentation.h"
#include "l10n/s.h"

WaveMemberModel::WaveMemberModel(QObject* parent) : KeyedListModel(parent) {
  connect(&S::of(), &S::languageChanged, this, [this] {
    if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1));
  });
}

QHash<int, QByteArray> WaveMemberModel::roleNames() const {
  return {{PickingNumberRole, "pickingNumber"}, {PartnerLineRole, "partnerLine"},
          {StateTextRole, "stateText"},         {StateColorRole, "stateColor"},
          {ErrorLineRole, "errorLine"},         {ProductLinesRole, "productLines"}};
}

QVariant WaveMemberModel::roleData(const WavePickingInfo& member, int role) const {
  switch (role) {
    case PickingNumberRole:
      return member.number;
    case PartnerLineRole:
      return S::of().outboundConsignee() + QStringLiteral(": ") +
             valueOrDash(member.partnerCode, kEmDash);
    case StateTextRole:
      return wave_presentation::memberStateText(member.state);
    case StateColorRole:
      return wave_presentation::memberStateColor(member.state);
    case ErrorLineRole:
      // errorMessage is dereferenced only when it is set.
      return member.errorMessage
                 ? S::of().waveFailureReason() + QStringLiteral(": ") + *member.errorMessage
                 : QString();
    case ProductLinesRole: {
      QVariantList lines;
      // Each product line becomes its own map, so a picking with no lines gives an empty list. A
      // line with totalQty 4 gives a qty of "× 4".
      for (const WaveLineInfo& line : member.lines)
        lines << QVariantMap{
            {QStringLiteral("sku"), line.skuCode},
            {QStringLiteral("qty"), QStringLiteral("× ") + QString::number(line.totalQty)}};
      return lines;
    }
    default:
      return {};
  }
}
