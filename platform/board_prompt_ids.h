// Prompts of the board's questions that the setup knows by their id: its default favourites, and
// the questions beside which it shows a voltage or a memory timing. The names are the board's own.
#pragma once

#include "platform/uefi/hii.h"

namespace board_prompt {

inline constexpr EFI_STRING_ID STR_SETUP_MODE = 36;
inline constexpr EFI_STRING_ID STR_BOOT_CONFIGURATION = 38;
inline constexpr EFI_STRING_ID STR_VIRTUALIZATION = 195;
inline constexpr EFI_STRING_ID STR_SATA_CONFIGURATION = 505;
inline constexpr EFI_STRING_ID STR_BOOT_DELAY = 1214;
inline constexpr EFI_STRING_ID STR_BOOT_LOGO = 1769;
inline constexpr EFI_STRING_ID STR_CPU_VOLTAGE = 1835;
inline constexpr EFI_STRING_ID STR_CPU_OFFSET = 1838;
inline constexpr EFI_STRING_ID STR_CPU_OFFSET_SIGN = 1839;
inline constexpr EFI_STRING_ID STR_CPU_VOLTAGE_OVERRIDE = 1842;
inline constexpr EFI_STRING_ID STR_LOAD_LINE = 1845;
inline constexpr EFI_STRING_ID STR_SOC_VOLTAGE = 1861;
inline constexpr EFI_STRING_ID STR_DRAM_VOLTAGE = 1934;
inline constexpr EFI_STRING_ID STR_CHIPSET_VOLTAGE = 1937;
inline constexpr EFI_STRING_ID STR_PLL_VOLTAGE = 1943;
inline constexpr EFI_STRING_ID STR_DRAM_TERMINATION_VOLTAGE = 1947;
inline constexpr EFI_STRING_ID STR_OVERCLOCK_TUNER = 1971;
inline constexpr EFI_STRING_ID STR_CAS_LATENCY = 2003;
inline constexpr EFI_STRING_ID STR_PRECHARGE_TIME = 2007;
inline constexpr EFI_STRING_ID STR_ACTIVE_TIME = 2009;
inline constexpr EFI_STRING_ID STR_MEMORY_FREQUENCY = 2017;
inline constexpr EFI_STRING_ID STR_READ_DELAY = 2126;
inline constexpr EFI_STRING_ID STR_WRITE_DELAY = 2128;
inline constexpr EFI_STRING_ID STR_CYCLE_TIME = 2179;
inline constexpr EFI_STRING_ID STR_WRITE_RECOVERY = 2191;
inline constexpr EFI_STRING_ID STR_CSM = 2313;
inline constexpr EFI_STRING_ID STR_ONBOARD_DEVICES = 2861;

}  // namespace board_prompt
