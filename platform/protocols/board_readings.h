// The board services from which the setup reads clocks, sensors and the processor's name.
#pragma once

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
  static constexpr EFI_GUID kMemoryGuid = Guid("6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF");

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
