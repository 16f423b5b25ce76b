/*
 * Reads the server's wave records into the feature's values, turning an absent field into empty
 * text, zero or an empty list. A wave's pickings and a picking's lines are each read item by item
 * with the matching overload.
 */
#include "features/wave/data/wave_dto.h"

#include "api/app/service/v1/wave.h"

namespace wave_dto {

WaveLineInfo fromDto(const WaveServiceV1WaveLine& dto) {
  return {dto.skuCode.value_or(QString()), dto.totalQty.value_or(0)};
}

WavePickingInfo fromDto(const WaveServiceV1WavePicking& dto) {
  WavePickingInfo picking;
  picking.number = dto.pickingNumber.value_or(QString());
  picking.partnerCode = dto.partnerCode.value_or(QString());
  picking.state = dto.derivedState.value_or(QString());
  for (const WaveServiceV1WaveLine& line : dto.lines.value_or(QList<WaveServiceV1WaveLine>()))
    picking.lines << fromDto(line);
  // An empty error message is left unset, so an empty message and an absent one read the same.
  if (dto.errorMessage && !dto.errorMessage->isEmpty()) picking.errorMessage = dto.errorMessage;
  return picking;
}

WaveInfo fromDto(const WaveServiceV1Wave& dto) {
  WaveInfo wave;
  wave.id = dto.id.value_or(0);
  wave.number = dto.waveNumber.value_or(QString());
  // An absent status leaves the wave's default status in place.
  if (dto.status) wave.status = wire::toWire(*dto.status);
  for (const WaveServiceV1WavePicking& picking :
       dto.pickings.value_or(QList<WaveServiceV1WavePicking>()))
    wave.members << fromDto(picking);
  return wave;
}

WaveRunResult fromDto(const WaveServiceV1RunWaveResponse& dto) {
  return {dto.succeeded.value_or(0), dto.failed.value_or(0)};
}

}  // namespace wave_dto
