// The board services from which the setup reads clocks, sensors and what is fitted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

// The interface is the values themselves.
struct PLATFORM_VALUE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("C95F8BD2-6C07-488D-95D3-603597ACFABF");

  uint32_t cpu_mhz;
  uint32_t reference_clock;  // In 0.1 MHz.
  uint32_t cpu_ratio;        // Times 1000.
  uint32_t memory_mhz;
  uint32_t memory_megabytes;
};

enum class Sensor : uint16_t {
  kCpuTemperature = 2376,
  kBoardTemperature = 2378,
  kCpuFan = 2380,
  kChassisFan = 2382,
  kCoreVoltage = 2384,
  kRail3V3 = 2386,
  kRail5V = 2388,
  kRail12V = 2390,
};

struct HARDWARE_MONITOR_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("4F52A445-7682-45AB-CEB2-152E0C2DB4E6");
  using Reader = int32_t (*)(Sensor sensor);

  Reader GetTemperature;  // In tenths of a degree Celsius.
  Reader GetVoltage;      // In millivolts.
  Reader GetFanSpeed;     // In revolutions per minute.
};

// There is one for each supply voltage, under a GUID of its own.
struct VOLTAGE_READER_PROTOCOL {
  static constexpr EFI_GUID kCoreGuid = Guid("2AE82C66-56F0-47CC-AC88-6413DF3D2B13");
  static constexpr EFI_GUID kSocGuid = Guid("6AFC9097-9A43-4BDC-80BF-487167967DB8");
  static constexpr EFI_GUID kMemoryGuid = Guid("6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF");
  static constexpr EFI_GUID kChipsetGuid = Guid("D9E31335-3EAE-43A0-927D-353E730E9C02");
  static constexpr EFI_GUID kPllGuid = Guid("100B7135-7E0D-4F78-A011-5CBD6839E92A");
  static constexpr EFI_GUID kTerminationGuid = Guid("9655D846-8F47-4C1C-BC18-97C1837393AE");
  // For boards that monitor more supplies than these.
  static constexpr EFI_GUID kAuxiliaryGuids[] = {Guid("7A820971-026C-4413-8509-D128274A2B7B"),
                                                 Guid("BA096440-09FB-4703-A9FB-10EF9CA40778"),
                                                 Guid("B5C460EC-F065-4B46-A46C-57A579B0BDA3")};

  EFI_STATUS (*Read)(uint64_t* millivolts);
};

struct SYSTEM_SUMMARY_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF");

  struct Processor {
    void* reserved[2];
    const char* name;
  };

  EFI_STATUS (*GetProcessor)(SYSTEM_SUMMARY_PROTOCOL* self, size_t index, Processor** processor);
};

struct MEMORY_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7");

  struct Module {
    char16_t name[52];
    uint64_t megabytes;
    uint64_t mhz;
  };

  // Fails for an empty slot.
  EFI_STATUS (*GetModule)(size_t slot, Module* module);
};
static_assert(offsetof(MEMORY_INFO_PROTOCOL::Module, megabytes) == 104);

struct SATA_PORT_MAP_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB");
  static constexpr uint8_t kNoBridge = 0xFF;

  struct Map {
    uint8_t reserved[29];
    uint8_t chipset_bridge;  // Which of the bridges on bus 0 leads to the chipset.
  };

  void* reserved[3];
  const Map* map;
};

// The speed profiles that the memory modules offer.
struct BOARD_INFO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("20E28787-DF32-4BDA-B7E7-CBBDA3371EF8");
  static constexpr uint8_t kProfile1 = 1;
  static constexpr uint8_t kProfile2 = 2;
  static constexpr uint8_t kNoProfile = 0xFF;

  uint8_t (*GetAvailableProfiles)();  // A set of kProfile1 and kProfile2.
  // An index counts the available profiles; the one after the last stands for none.
  void (*SelectProfile)(uint8_t index);
  void (*GetCurrentProfile)(uint8_t* index);
  char16_t profile_name[48];  // Of the current one.
};
static_assert(offsetof(BOARD_INFO_PROTOCOL, profile_name) == 24);
