// The DRAM timings and supply voltages that are shown beside the board's tuning questions.

#include <algorithm>
#include <span>

#include "app/board/board_info.h"
#include "engine/board_boot_hooks.h"
#include "platform/board_prompt_ids.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocols/board_readings.h"

namespace {

using namespace board_prompt;

// Every table is keyed by the prompt of the question that a row belongs to. The prompts without a
// name are those of questions that the reference board does not have.
template <typename Row, size_t N>
const Row* FindRow(const Row (&table)[N], EFI_STRING_ID key) {
  const Row* row = std::ranges::find(table, key, &Row::key);
  return row != std::end(table) ? row : nullptr;
}

// --- Voltages ---

struct VOLTAGE_ITEM {
  EFI_STRING_ID key;
  EFI_GUID reader;
};

using Supply = VOLTAGE_READER_PROTOCOL;
constexpr VOLTAGE_ITEM kVoltageItems[] = {
    {STR_CPU_VOLTAGE, Supply::kCoreGuid},
    {STR_SOC_VOLTAGE, Supply::kSocGuid},
    {STR_DRAM_VOLTAGE, Supply::kMemoryGuid},
    {STR_CHIPSET_VOLTAGE, Supply::kChipsetGuid},
    {1940, Supply::kAuxiliaryGuids[0]},
    {STR_PLL_VOLTAGE, Supply::kPllGuid},
    {STR_DRAM_TERMINATION_VOLTAGE, Supply::kTerminationGuid},
    {1955, Supply::kAuxiliaryGuids[1]},
    {1957, Supply::kAuxiliaryGuids[2]},
};

std::u16string SupplyText(EFI_STRING_ID key) {
  const VOLTAGE_ITEM* item = FindRow(kVoltageItems, key);
  const uint64_t millivolts = item != nullptr ? ReadSupplyMillivolts(item->reader) : 0;
  return Format(u"%d.%03dV", millivolts / 1000, millivolts % 1000);
}

// --- Timings ---

struct DRAM_TIMING_REGISTER {
  EFI_STRING_ID key;
  uint32_t offset;
  uint32_t mask;
  uint8_t shift = 0;
  uint8_t channel_b_shift = 0;  // More, where one register holds the fields of both channels.
  uint8_t bias = 0;

  uint32_t Extract(uint32_t value, uint8_t channel) const {
    return (value >> (shift + channel * channel_b_shift) & mask) + bias;
  }
};

std::u16string TimingText(uint32_t value) { return Format(u"%5d", value); }

// --- Controllers in PCI configuration space ---

constexpr DRAM_TIMING_REGISTER kDirectTimings[] = {
    {STR_CAS_LATENCY, 0x200, 0x1F, 0},
    {2005, 0x200, 0x1F, 8},
    {STR_PRECHARGE_TIME, 0x200, 0x1F, 16},
    {STR_ACTIVE_TIME, 0x200, 0x3F, 24},
    {2049, 0x094, 0x1, 20, 0, 1},
    {2011, 0x204, 0x7F, 0},
    {2088, 0x204, 0xF, 24},
    {2090, 0x204, 0xF, 8},
    {2096, 0x204, 0xF, 12},
    {2013, 0x20C, 0xF, 8},
    {2098, 0x20C, 0xF, 12},
    {2086, 0x20C, 0x1F, 0},
    {2092, 0x22C, 0x1F, 0},
    {2094, 0x204, 0x3F, 16},
    {2015, 0x2A0, 0x7FF, 0, 16},
    {2108, 0x218, 0x3, 30},
    {2110, 0x218, 0xF, 24},
    {2112, 0x218, 0xF, 16},
    {2114, 0x218, 0xF, 8},
    {2116, 0x218, 0xF, 0},
    {2118, 0x21C, 0xF, 28},
    {2120, 0x21C, 0xF, 24},
    {2122, 0x21C, 0x1F, 16},
    {2124, 0x21C, 0x1F, 8},
    {2151, 0x214, 0xF, 16},
    {2153, 0x214, 0xF, 8},
    {2155, 0x214, 0xF, 0},
    {2157, 0x20C, 0x7FF, 20},
    {2149, 0x094, 0x1, 15},
    {2159, 0x208, 0x3FF, 20},
    {2161, 0x208, 0xFFFF, 0},
    {2163, 0x220, 0x3F, 8},
    {2165, 0x220, 0xF, 0},
    {2167, 0x224, 0xFF, 24},
    {2169, 0x224, 0xF, 8},
    {2171, 0x224, 0x1F, 0},
    {2173, 0x228, 0xFF, 0, 8},
    {2177, 0x22C, 0xFF, 24},
};

// The offsets of these two are indexes for the controller's index and data pair.
constexpr DRAM_TIMING_REGISTER kDriveStrengths[] = {
    {2051, 0x3041, 0x3F}, {2052, 0x209041, 0x3F}, {2053, 0x4041, 0x3F}, {2054, 0x102041, 0x3F}};
constexpr DRAM_TIMING_REGISTER kTerminations[] = {
    {2055, 0x10041, 0x7F}, {2056, 0x18041, 0x7F}, {2057, 0x1B04D, 0xF}};

struct Impedance {
  uint32_t code;
  const char16_t* ohms;
};

constexpr Impedance kDriveStrengthOhms[] = {{1, u"120"}, {3, u"60"},  {7, u"40"},
                                            {15, u"30"}, {31, u"24"}, {63, u"20"}};
constexpr Impedance kTerminationOhms[] = {
    {1, u"480"},    {4, u"240"},    {5, u"160"},   {12, u"120"}, {13, u"96"},    {15, u"80"},
    {21, u"68"},    {48, u"60"},    {49, u"53.3"}, {52, u"48"},  {53, u"43.6"},  {112, u"40"},
    {113, u"36.9"}, {116, u"34.3"}, {117, u"32"},  {124, u"30"}, {125, u"28.2"}, {127, u"26.7"}};

constexpr uint8_t kDramDevice = 0x18;

uint64_t DramRegister(uint32_t offset) {
  constexpr uint8_t kControllerFunction = 2;
  return hw::PciAddress(0, kDramDevice, kControllerFunction, static_cast<uint16_t>(offset));
}

// Makes DramRegister reach the channel's controller. False when the channel has no memory.
bool SelectController(uint8_t channel) {
  constexpr uint64_t kSelect = hw::PciAddress(0, kDramDevice, 1, 0x10C);
  constexpr uint32_t kSelectMask = 0x7;
  constexpr uint32_t kFirstRankBase = 0x040;
  constexpr uint32_t kSecondModuleBase = 0x048;
  hw::Write32(kSelect, (hw::Read32(kSelect) & ~kSelectMask) | channel);
  return hw::Read32(DramRegister(kFirstRankBase)) != 0 ||
         hw::Read32(DramRegister(kSecondModuleBase)) != 0;
}

std::optional<uint32_t> ReadIndexed(uint32_t index) {
  constexpr uint32_t kIndex = 0x98;
  constexpr uint32_t kData = 0x9C;
  constexpr uint32_t kDone = 1U << 31;
  constexpr int kMaxPolls = 1000;
  hw::Write32(DramRegister(kIndex), index);
  for (int poll = 0; poll < kMaxPolls; ++poll) {
    if (hw::Read32(DramRegister(kIndex)) & kDone) return hw::Read32(DramRegister(kData));
  }
  return std::nullopt;
}

std::u16string ReadDramTermination(const DRAM_TIMING_REGISTER& row,
                                   std::span<const Impedance> impedances) {
  const uint32_t code = ReadIndexed(row.offset).value_or(0) & row.mask;
  const auto found = std::ranges::find(impedances, code, &Impedance::code);
  return Format(u"%5s", found != impedances.end() ? found->ohms : u"0");
}

std::u16string ReadDramTimingRegister(EFI_STRING_ID key, uint8_t channel) {
  if (!SelectController(channel)) return {};
  if (const auto* row = FindRow(kDirectTimings, key)) {
    return TimingText(row->Extract(hw::Read32(DramRegister(row->offset)), channel));
  }
  if (const auto* row = FindRow(kDriveStrengths, key)) {
    return ReadDramTermination(*row, kDriveStrengthOhms);
  }
  const auto* row = FindRow(kTerminations, key);
  return row != nullptr ? ReadDramTermination(*row, kTerminationOhms) : u"";
}

// --- Controllers on the System Management Network ---

constexpr DRAM_TIMING_REGISTER kBlockTimings[] = {
    {STR_CAS_LATENCY, 0x204, 0x3F, 0},
    {STR_PRECHARGE_TIME, 0x208, 0x3F, 16},
    {STR_ACTIVE_TIME, 0x204, 0x7F, 8},
    {STR_READ_DELAY, 0x204, 0x3F, 16},
    {STR_WRITE_DELAY, 0x204, 0x3F, 24},
    {2096, 0x20C, 0x1F, 8},
    {2090, 0x20C, 0x1F, 0},
    {STR_CYCLE_TIME, 0x208, 0xFF, 0},
    {2181, 0x20C, 0x1F, 0},
    {2183, 0x20C, 0x1F, 8},
    {2185, 0x210, 0x7F, 0},
    {2187, 0x214, 0x1F, 8},
    {2189, 0x214, 0x7F, 16},
    {STR_WRITE_RECOVERY, 0x218, 0x7F, 0},
    {2193, 0x21C, 0xFFF, 20},
    {2195, 0x220, 0xF, 24},
    {2197, 0x224, 0xF, 24},
    {2199, 0x260, 0x7FF, 0},
    {2201, 0x260, 0x7FF, 11},
    {2203, 0x260, 0x3FF, 22},
    {2205, 0x214, 0x3F, 0},
    {2207, 0x20C, 0x1F, 24},
    {2209, 0x228, 0x1F, 8},
    {2211, 0x228, 0xF, 0},
    {2213, 0x224, 0xF, 16},
    {2215, 0x224, 0xF, 8},
    {2217, 0x224, 0xF, 0},
    {2219, 0x220, 0xF, 16},
    {2221, 0x220, 0xF, 8},
    {2223, 0x220, 0xF, 0},
    {2225, 0x254, 0x1F, 24},
};

uint32_t ReadManagementNetwork(uint32_t address) {
  constexpr uint64_t kAddress = hw::PciAddress(0, 0, 0, 0xB8);
  constexpr uint64_t kData = hw::PciAddress(0, 0, 0, 0xBC);
  hw::Write32(kAddress, address);
  return hw::Read32(kData);
}

std::u16string ReadBlockTiming(EFI_STRING_ID key, uint8_t channel, bool swapped) {
  constexpr uint32_t kBlocks[] = {0x50000, 0x150000};
  constexpr uint32_t kClock = 0x200;
  constexpr uint32_t kClockRatioMask = 0x7F;  // 0 in a channel without memory.
  const uint32_t block = kBlocks[(channel == kChannelBColumn) != swapped];
  if ((ReadManagementNetwork(block + kClock) & kClockRatioMask) == 0) return {};
  const auto* row = FindRow(kBlockTimings, key);
  return TimingText(
      row != nullptr ? row->Extract(ReadManagementNetwork(block + row->offset), channel) : 0);
}

bool IsTimingKey(EFI_STRING_ID key) {
  const MemoryKind kind = ReadMemoryKind();
  if (kind == MemoryKind::kNone) return false;
  if (kind != MemoryKind::kPciRegisters) return FindRow(kBlockTimings, key) != nullptr;
  return FindRow(kDirectTimings, key) != nullptr || FindRow(kDriveStrengths, key) != nullptr ||
         FindRow(kTerminations, key) != nullptr;
}

}  // namespace

MemoryKind ReadMemoryKind() {
  const auto kind =
      MemoryKind{ReadChipsetRegister83B0().value_or(ChipsetRegister83B0()).memory_kind};
  return kind <= MemoryKind::kLaterBlocks ? kind : MemoryKind::kNone;
}

HardwareColumns IsHardwareValueItem(EFI_STRING_ID prompt_id) {
  if (IsTimingKey(prompt_id)) return HardwareColumns::kChannels;
  return FindRow(kVoltageItems, prompt_id) != nullptr ? HardwareColumns::kVoltage
                                                      : HardwareColumns::kNone;
}

std::u16string GetHardwareValueText(EFI_STRING_ID prompt_id, uint8_t column) {
  if (column == kVoltageColumn) return SupplyText(prompt_id);
  const MemoryKind kind = ReadMemoryKind();
  if (column > kChannelBColumn || kind == MemoryKind::kNone) return {};
  if (kind == MemoryKind::kPciRegisters) return ReadDramTimingRegister(prompt_id, column);
  return ReadBlockTiming(prompt_id, column, kind == MemoryKind::kSwappedBlocks);
}
