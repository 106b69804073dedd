// What the board's hardware services share. The emulator has no sensors, fans or memory modules,
// so these are simulated; they follow the tuning settings that were saved before power-on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace board {

// A byte of the stored overclocking variable, in which 0 stands for "Auto".
uint8_t StoredTuningSetting(size_t offset);

// What the fan controller makes of a temperature: 0 to 255, and the fan's speed at that.
int FanDuty(int header, int celsius);
int FanSpeed(int header, int celsius);

}  // namespace board
