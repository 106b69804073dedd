// What is fitted. The processor's name and the memory's size are the machine's own.

#include "board/services/hardware/hardware.h"
#include "board/services/services.h"
#include "generated/board_forms.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/protocols/board_readings.h"
#include "platform/protocols/chipset_register.h"
#include "platform/text.h"

namespace board {
namespace {

using forms::VarOverclock;

PLATFORM_VALUE_PROTOCOL values;

// --- The processor ---

std::string ReadProcessorName() {
  constexpr uint32_t kFirstNameLeaf = 0x80000002;
  const hw::CpuidResult name[] = {hw::Cpuid(kFirstNameLeaf), hw::Cpuid(kFirstNameLeaf + 1),
                                  hw::Cpuid(kFirstNameLeaf + 2)};
  return std::string(Trim(AsciiInField(AsBytes(name))));
}

EFI_STATUS GetProcessor(SYSTEM_SUMMARY_PROTOCOL*, size_t index,
                        SYSTEM_SUMMARY_PROTOCOL::Processor** result) {
  static const std::string name = ReadProcessorName();
  static SYSTEM_SUMMARY_PROTOCOL::Processor processor = {{}, name.c_str()};
  if (index != 0) return EFI_NOT_FOUND;
  *result = &processor;
  return EFI_SUCCESS;
}

void SetProcessorClocks() {
  constexpr uint32_t kStockClockMhz = 100;
  constexpr uint32_t kStockRatio = 36;
  constexpr uint32_t kTunedRatio = 39;
  const uint32_t clock = StoredTuningSetting(VarOverclock::tuner) != 0
                             ? StoredTuningSetting(VarOverclock::reference_clock)
                             : kStockClockMhz;
  uint32_t ratio = StoredTuningSetting(VarOverclock::core_ratio);
  if (ratio == 0) ratio = kStockRatio;
  if (StoredTuningSetting(VarOverclock::auto_tuning) != 0) ratio = kTunedRatio;
  values.reference_clock = clock * 10;
  values.cpu_ratio = ratio * 1000;
  values.cpu_mhz = clock * ratio;
}

// --- The memory ---

// Least significant byte first.
uint32_t ReadCmos(uint8_t first, int size) {
  constexpr uint16_t kIndexPort = 0x70;
  constexpr uint16_t kDataPort = 0x71;
  const ScopedTpl exclusive(TPL_HIGH_LEVEL);
  uint32_t value = 0;
  while (size-- > 0) {
    hw::Out8(kIndexPort, static_cast<uint8_t>(first + size));
    value = value << 8 | hw::In8(kDataPort);
  }
  return value;
}

// The emulator leaves it in the CMOS, in blocks of 64 KB.
uint32_t ReadMemoryMegabytes() {
  constexpr uint8_t kAbove16Megabytes = 0x34;
  constexpr uint8_t kAbove4Gigabytes = 0x5B;
  constexpr uint32_t kBlocksPerMegabyte = 16;
  return 16 + (ReadCmos(kAbove16Megabytes, 2) + ReadCmos(kAbove4Gigabytes, 3)) / kBlocksPerMegabyte;
}

uint32_t MemoryMhz() {
  constexpr uint32_t kChoices[] = {2400, 2133, 2400, 2666, 2933, 3200, 3600};
  const size_t choice = StoredTuningSetting(VarOverclock::memory_frequency);
  return kChoices[choice < std::size(kChoices) ? choice : 0];
}

// A pair of equal modules.
EFI_STATUS GetModule(size_t slot, MEMORY_INFO_PROTOCOL::Module* module) {
  constexpr size_t kModules = 2;
  if (slot >= kModules) return EFI_NOT_FOUND;
  *module = {u"Virtual", values.memory_megabytes / kModules, values.memory_mhz};
  return EFI_SUCCESS;
}

// --- The chipset ---

// All zero: no DRAM timing registers, and no offset on the processor's temperature.
EFI_STATUS ReadChipsetRegister(CHIPSET_REGISTER_PROTOCOL*, uint32_t /*address*/, uint8_t* value) {
  *value = 0;
  return EFI_SUCCESS;
}

// The emulator's SATA controller is on bus 0 itself.
constexpr SATA_PORT_MAP_PROTOCOL::Map kPortMap = {{}, SATA_PORT_MAP_PROTOCOL::kNoBridge};

SYSTEM_SUMMARY_PROTOCOL summary = {GetProcessor};
MEMORY_INFO_PROTOCOL memory = {GetModule};
SATA_PORT_MAP_PROTOCOL sata_ports = {{}, &kPortMap};
CHIPSET_REGISTER_PROTOCOL chipset = {
    ReadChipsetRegister, ReadChipsetRegister, {}, [](CHIPSET_REGISTER_PROTOCOL*) {
      return EFI_SUCCESS;
    }};

}  // namespace

uint8_t StoredTuningSetting(size_t offset) {
  static const Buffer stored =
      ReadVariableToBuffer(OverclockSettings::kName, OverclockSettings::kGuid);
  return offset < stored.size() ? stored.bytes()[offset] : 0;
}

void InstallInventory() {
  SetProcessorClocks();
  values.memory_mhz = MemoryMhz();
  values.memory_megabytes = ReadMemoryMegabytes();
  InstallProtocol(&values);
  InstallProtocol(&summary);
  InstallProtocol(&memory);
  InstallProtocol(&sata_ports);
  InstallProtocol(&chipset);
}

}  // namespace board
