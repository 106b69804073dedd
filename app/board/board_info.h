// Live facts about the board, as numbers and as texts for the screens. A missing board service
// never fails a page: its values are 0.
#pragma once

#include <cstdint>
#include <string>

#include "platform/uefi/hii.h"

// How much the board has of each thing.
struct BOARD_GUI_PROFILE {
  static constexpr size_t kFanHeaders = 2;
  static constexpr size_t kDimmSlots = 2;
  static constexpr size_t kSataPorts = 5;
};

// On each entry into the main setup screens.
void InitBoardInfo();

enum class BoardValue {
  kCpuMhz = 0,
  kReferenceClock = 1,  // In 0.1 MHz.
  kCpuRatio = 2,        // Times 1000.
  kCoreMillivolts = 3,
  kCpuCelsius = 4,
  kBoardCelsius = 5,
  kMemoryMhz = 7,
  kMemoryMillivolts = 8,
  kMemoryMegabytes = 10,
  kRail12VMillivolts = 11,
  kRail5VMillivolts = 12,
  kRail3V3Millivolts = 13,
  kCpuFanRpm = 14,
  kChassisFanRpm = 15,
};

int64_t GetBoardValue(BoardValue value);
// Through the VOLTAGE_READER_PROTOCOL of that GUID.
uint64_t ReadSupplyMillivolts(const EFI_GUID& supply);

// The colour sequences in board texts.
inline constexpr char16_t kLabelColor[] = u"\x1b[;37;m";
inline constexpr char16_t kValueColor[] = u"\x1b[;45;m";
inline constexpr char16_t kWarningColor[] = u"\x1b[;42;m";

enum class BoardChannel {
  kBoardName = 0,
  kCpuName = 1,
  kCpuClock = 2,
  kReferenceClock = 3,
  kCpuRatio = 4,
  kCoreVoltage = 5,
  kCpuTemperature = 6,
  kBoardTemperature = 7,
  kMemorySummary = 8,
  kMemoryClock = 9,
  kMemoryVoltage = 10,
  kMemorySize = 12,
  kRail3V3 = 13,
  kRail5V = 14,
  kRail12V = 15,
  kCpuFan = 16,
  kChassisFan = 17,
};

// May start with a colour sequence, as a warning. Empty when there is nothing to say.
std::u16string GetBoardInfoText(BoardChannel channel);

// The slot's name and what is in it, each in its colour.
std::u16string GetDimmSlotText(size_t slot);
std::u16string GetSataPortText(size_t slot);
// Asks the drives who they are.
void BuildSataPortTexts();

// Whether the user wants animations.
bool TestSetupByte448();

// The generation of the memory controller, which says how its timings are reached.
enum class MemoryKind : uint8_t { kNone, kPciRegisters, kSwappedBlocks, kBlocks, kLaterBlocks };
MemoryKind ReadMemoryKind();

// The live values shown beside a question of the board's tuning forms, which is known by its
// prompt.
enum class HardwareColumns { kNone, kChannels, kVoltage };
inline constexpr uint8_t kChannelAColumn = 0;
inline constexpr uint8_t kChannelBColumn = 1;
inline constexpr uint8_t kVoltageColumn = 255;

HardwareColumns IsHardwareValueItem(EFI_STRING_ID prompt_id);
std::u16string GetHardwareValueText(EFI_STRING_ID prompt_id, uint8_t column);
