// Programs the board's fan controller with the curve of a mode. Nothing without a controller.
#pragma once

#include "platform/protocols/fan_control.h"

void ProgramCpuFanCurve(const FAN_CURVE_RECORD& record, FanMode mode);
void ProgramChassisFanCurve(const FAN_CURVE_RECORD& record, FanMode mode, bool fan_off);
