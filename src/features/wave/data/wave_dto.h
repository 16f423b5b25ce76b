#pragma once

#include "features/wave/domain/wave_models.h"

struct WaveServiceV1RunWaveResponse;
struct WaveServiceV1Wave;
struct WaveServiceV1WaveLine;
struct WaveServiceV1WavePicking;

// The server's records read into the feature's own values; a field the record lacks reads as
// its default.
namespace wave_dto {

WaveLineInfo fromDto(const WaveServiceV1WaveLine& dto);
WavePickingInfo fromDto(const WaveServiceV1WavePicking& dto);
WaveInfo fromDto(const WaveServiceV1Wave& dto);
WaveRunResult fromDto(const WaveServiceV1RunWaveResponse& dto);

}  // namespace wave_dto
