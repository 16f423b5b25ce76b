#pragma once

#include "features/tasks/domain/task_info.h"

struct WtServiceV1WarehouseTask;

// The server's records read into the feature's own values; a field the record lacks reads as
// its default.
namespace task_dto {

TaskInfo fromDto(const WtServiceV1WarehouseTask& dto);

}  // namespace task_dto
