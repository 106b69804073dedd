// The time base of timers, animations and drags: the processor's time-stamp counter.
#pragma once

#include <cstdint>

// Ticks per second, measured once.
uint64_t GetTscFrequency();
// A counter value, or the distance between two, in milliseconds.
uint64_t GetTickMs(uint64_t counter);
// The time now.
uint64_t GetTickMs();
