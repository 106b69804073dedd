// The fans' profiles and curves. They are built from the board's variables; a choice goes into the
// cached variable and to the fan controller at once.
#pragma once

#include <algorithm>
#include <span>

#include "app/board/board_info.h"
#include "generated/strings.h"
#include "platform/protocols/fan_control.h"

struct FanHeader {
  FanId id;
  EFI_STRING_ID name;
  BoardChannel speed_text;
  BoardValue speed;
};

inline constexpr FanHeader kFanHeaders[BOARD_GUI_PROFILE::kFanHeaders] = {
    {FanId::kCpu, STR_CPU_FAN_NAME, BoardChannel::kCpuFan, BoardValue::kCpuFanRpm},
    {FanId::kChassis, STR_CHASSIS_FAN_NAME, BoardChannel::kChassisFan, BoardValue::kChassisFanRpm},
};

// The least distance between the inner points of a Manual curve, in degrees.
inline constexpr uint32_t kMinPointDistance = 5;

// value x to / from, to the nearest whole number.
constexpr uint32_t Rescale(uint32_t value, uint32_t from, uint32_t to) {
  return (2 * std::min(value, from) * to + from) / (2 * from);
}
constexpr uint32_t PercentOfDuty(uint32_t duty) { return Rescale(duty, FAN_CURVE::kFullDuty, 100); }
constexpr uint32_t DutyOfPercent(uint32_t percent) {
  return Rescale(percent, 100, FAN_CURVE::kFullDuty);
}

// Builds all records anew from the variables, and publishes the live ones.
void SyncFanVariables();
// The fan's curves for its present type.
const FAN_CURVE_RECORD& LiveFanRecord(FanId fan);

// Makes the curves of that type the live ones, and switches the chassis header's drive to it.
void LoadFanPresetCurves(FanId fan, FanType type);
// `manual_curve` and `fan_off` count only for FanMode::kManual.
void ApplyFanProfile(FanId fan, FanMode mode, const FAN_CURVE& manual_curve, FanType type,
                     bool fan_off);

// Makes the temperatures of a Manual curve rise from `base` to its upper limit.
void NormalizeCurveTemperatures(std::span<uint32_t, FAN_CURVE::kPoints> temperatures,
                                uint32_t base);
