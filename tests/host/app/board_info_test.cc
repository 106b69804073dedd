#include "app/board/board_info.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>

#include "app/board/tuning_profile.h"
#include "core/state.h"
#include "core/variables/cache.h"
#include "forms/defaults.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/protocols/board_readings.h"
#include "platform/protocols/chipset_register.h"
#include "platform/text.h"
#include "platform/uefi/block.h"
#include "platform/uefi/pci.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/console.h"
#include "tests/host/firmware/firmware.h"

namespace {

class BoardInfo : public SetupTest {
 protected:
  void SetUp() override {
    Prepare();
    PrepareSetupVariables();
  }
};

std::string Plain(const std::u16string& text) { return sim::ToUtf8(StripColorEscapes(text)); }

TEST_F(BoardInfo, RatiosKeepTheirLeadingZeros) {
  PLATFORM_VALUE_PROTOCOL values = {};
  InstallProtocol(&values);
  for (const auto& [ratio, text] :
       {std::pair(4000, "4x"), {3500, "3.5x"}, {3050, "3.05x"}, {3025, "3.025x"}}) {
    values.cpu_ratio = ratio;
    EXPECT_EQ(Plain(GetBoardInfoText(BoardChannel::kCpuRatio)), text);
  }
}

TEST_F(BoardInfo, ReadingsWarnAtTheirLimits) {
  static int32_t reading;
  const auto read = [](Sensor) { return reading; };
  HARDWARE_MONITOR_PROTOCOL monitor = {read, read, read};
  InstallProtocol(&monitor);
  FindCachedVariable<AerixVariable>()->cpu.speed_low_limit = 2;
  using enum BoardChannel;
  const struct {
    BoardChannel channel;
    int32_t fine, warned;
  } kLimits[] = {{kCpuFan, 301, 300},
                 {kCpuTemperature, 849, 850},
                 {kCoreVoltage, 1630, 1631},
                 {kRail12V, 10800, 10799}};
  for (const auto& limit : kLimits) {
    reading = limit.fine;
    EXPECT_FALSE(GetBoardInfoText(limit.channel).starts_with(kWarningColor)) << reading;
    reading = limit.warned;
    EXPECT_TRUE(GetBoardInfoText(limit.channel).starts_with(kWarningColor)) << reading;
  }
  reading = 0;
  EXPECT_EQ(Plain(GetBoardInfoText(kCpuFan)), "N/A");
}

TEST_F(BoardInfo, TheTuningProfileFollowsItsOverclockingSettings) {
  SyncMemoryProfileSetting();
  SetTuningProfile(TuningProfile::kNormal);
  EXPECT_FALSE(ResetPendingFlag);
  SetTuningProfile(TuningProfile::kPowerSaving);
  EXPECT_TRUE(ResetPendingFlag);
  EXPECT_EQ(FindCachedVariable<OverclockSettings>()->power_saving, 1);
  SyncMemoryProfileSetting();
  EXPECT_EQ(GetTuningProfile(), TuningProfile::kPowerSaving);

  FindCachedVariable<OverclockSettings>()->auto_tuning = 1;
  SyncMemoryProfileSetting();
  EXPECT_EQ(GetTuningProfile(), TuningProfile::kCustomized);
}

// --- Timings and voltages ---

constexpr EFI_STRING_ID kCasLatency = 2003, kRefresh = 2015, kCommandRate = 2049;
constexpr EFI_STRING_ID kTermination = 2055, kActiveTime = 2009, kDramVoltage = 1934;

void SetMemoryKind(uint8_t kind) {
  static uint8_t value;
  static CHIPSET_REGISTER_PROTOCOL chipset = {[](auto*, uint32_t, uint8_t* result) {
    *result = value;
    return EFI_SUCCESS;
  }};
  value = kind;
  InstallProtocol(&chipset);
}

std::string Cell(EFI_STRING_ID key, uint8_t column) {
  return Plain(GetHardwareValueText(key, column));
}

TEST(HardwareValues, TimingsComeFromTheSelectedPciController) {
  const auto dram = [](uint16_t offset) { return hw::PciAddress(0, 0x18, 2, offset); };
  sim::Hardware& hardware = sim::hardware();
  bool b_fitted = true;
  bool answers = true;
  hardware.on_memory_write = [&](const sim::Hardware::Write& write) {
    if (write.address == hw::PciAddress(0, 0x18, 1, 0x10C)) {
      const bool b = (write.value & 7) == 1;
      hardware.Poke(dram(0x40), !b || b_fitted);
      hardware.Poke(dram(0x200), b ? 17 : 15);
    } else if (write.address == dram(0x98) && answers) {
      hardware.Poke(dram(0x98), write.value | 1U << 31);
      hardware.Poke(dram(0x9C), write.value == 0x10041 ? 49 : 0);
    }
  };
  hardware.Poke(dram(0x48), 0);
  hardware.Poke(dram(0x94), 1 << 20);
  hardware.Poke(dram(0x2A0), 420 << 16 | 312);
  SetMemoryKind(1);

  EXPECT_EQ(IsHardwareValueItem(kTermination), HardwareColumns::kChannels);
  EXPECT_EQ(Cell(kCasLatency, 0) + Cell(kCasLatency, 1), "   15   17");
  EXPECT_EQ(Cell(kRefresh, 0) + Cell(kRefresh, 1), "  312  420");
  EXPECT_EQ(Cell(kCommandRate, 0), "    2");
  EXPECT_EQ(Cell(kTermination, 1), " 53.3");
  answers = b_fitted = false;
  EXPECT_EQ(Cell(kTermination, 0), "    0");
  EXPECT_EQ(Cell(kCasLatency, 1), "");
}

TEST(HardwareValues, TheMemoryKindSaysWhichBlockIsWhichChannel) {
  sim::hardware().on_memory_write = [](const sim::Hardware::Write& write) {
    const uint32_t data = write.value == 0x50200 ? 0x30 : write.value == 0x50204 ? 36 << 8 : 0;
    sim::hardware().Poke(hw::PciAddress(0, 0, 0, 0xBC), data);
  };
  SetMemoryKind(3);
  EXPECT_EQ(Cell(kActiveTime, 0) + "|" + Cell(kActiveTime, 1), "   36|");
  SetMemoryKind(2);
  EXPECT_EQ(Cell(kActiveTime, 0) + "|" + Cell(kActiveTime, 1), "|   36");
  SetMemoryKind(5);
  EXPECT_EQ(IsHardwareValueItem(kActiveTime), HardwareColumns::kNone);
}

TEST(HardwareValues, VoltagesComeFromTheirOwnReader) {
  EXPECT_EQ(IsHardwareValueItem(kDramVoltage), HardwareColumns::kVoltage);
  EXPECT_EQ(Cell(kDramVoltage, kVoltageColumn), "0.000V");
  VOLTAGE_READER_PROTOCOL reader = {[](uint64_t* millivolts) {
    *millivolts = 1005;
    return EFI_SUCCESS;
  }};
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, reader.kMemoryGuid, &reader);
  EXPECT_EQ(Cell(kDramVoltage, kVoltageColumn), "1.005V");
}

// --- SATA ports ---

struct Drive : EFI_DISK_INFO_PROTOCOL {
  DevicePath path;
  uint32_t channel;
  std::array<uint16_t, 300> words = {};  // More than a first request has room for.
  EFI_STATUS status = EFI_SUCCESS;

  void SetNumber(size_t word, uint64_t number) {
    std::memcpy(&words[word], &number, sizeof number);
  }
};

class SataPorts : public BoardInfo {
 protected:
  void SetUp() override {
    BoardInfo::SetUp();
    sim::hardware().cpuid[0x80000001] = {0x00800F11, 2U << 28, 0, 0};
    root_.Pci.Read = [](auto*, auto, uint64_t, size_t, void* sub_class) {
      *static_cast<uint8_t*>(sub_class) = 6;
      return EFI_SUCCESS;
    };
    InstallProtocol(&root_);
    InstallProtocol(&ports_);
  }

  Drive& Add(uint8_t device, uint8_t function, uint32_t channel, std::string model) {
    Drive& drive = drives_.emplace_back();
    drive.path = DevicePath().AppendNode(PCI_DEVICE_PATH{.Function = function, .Device = device});
    drive.channel = channel;
    model.resize(40, ' ');
    for (size_t i = 0; i < 20; ++i) drive.words[27 + i] = model[2 * i] << 8 | model[2 * i + 1];
    drive.WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, uint32_t* channel, uint32_t*) {
      *channel = static_cast<Drive*>(self)->channel;
      return EFI_SUCCESS;
    };
    drive.Identify = [](EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size) {
      const Drive& drive = *static_cast<Drive*>(self);
      if (std::exchange(*size, sizeof drive.words) < sizeof drive.words)
        return EFI_BUFFER_TOO_SMALL;
      std::memcpy(data, drive.words.data(), *size);
      return drive.status;
    };
    EFI_HANDLE handle = nullptr;
    InstallProtocol<EFI_DISK_INFO_PROTOCOL>(handle, &drive);
    InstallProtocol(handle, drive.path.get());
    return drive;
  }

  static std::vector<std::string> Ports() {
    BuildSataPortTexts();
    std::vector<std::string> texts;
    for (size_t port = 0; port < BOARD_GUI_PROFILE::kSataPorts; ++port) {
      texts.push_back(Plain(GetSataPortText(port)));
    }
    return texts;
  }

  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL root_ = {};
  SATA_PORT_MAP_PROTOCOL::Map map_ = {{}, 7};
  SATA_PORT_MAP_PROTOCOL ports_ = {{}, &map_};
  std::deque<Drive> drives_;
};

TEST_F(SataPorts, DrivesAreListedByTheBoardsWiring) {
  Drive& large = Add(1, 3, 0, "Large Disk");
  large.words[83] = 1 << 10;
  large.SetNumber(100, 976'773'168);
  Drive& long_sectors = Add(8, 1, 3, "Card");
  long_sectors.words[83] = 1 << 10;
  long_sectors.words[106] = 0x5000;
  long_sectors.SetNumber(100, 250'000'000);
  long_sectors.SetNumber(117, 2048);
  Add(1, 3, 4, "Old Disk").SetNumber(60, 78'165'360);
  Add(1, 3, 5, "Burner").words[0] = 0x8580;
  Add(1, 3, 1, "Mute").status = EFI_DEVICE_ERROR;
  Add(1, 3, 7, "Beyond the ports");
  Add(1, 3, 900, "Beyond the channels");
  Add(9, 0, 1, "On a card");
  EXPECT_EQ(Ports(), (std::vector<std::string>{"SATA6G_1: Large Disk (500.1GB)", "SATA6G_2: N/A",
                                               "SATA6G_3: Old Disk (40.0GB)",
                                               "SATA6G_4: Burner ATAPI", "M.2: Card (1024.0GB)"}));

  map_.chipset_bridge = 20;
  EXPECT_EQ(Ports()[0], "SATA6G_1: N/A");
  sim::hardware().cpuid.clear();
  EXPECT_EQ(Ports()[4], "M.2: N/A");
}

}  // namespace
