#include "engine/board_functions.h"

#include <gmock/gmock.h>

#include "core/boot/options.h"
#include "core/devices/drive_names.h"
#include "core/post/quiet_logo.h"
#include "core/screen/consoles.h"
#include "core/state.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/protocols/pending_reset.h"
#include "platform/uefi/block.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/legacy_bios.h"
#include "platform/uefi/pci.h"
#include "tests/host/firmware/devices.h"
#include "tests/host/firmware/firmware.h"

namespace {

using ::testing::ElementsAre;

TEST(BoardFunctions, APendingResetIsDoneOnce) {
  PENDING_RESET_PROTOCOL request = {1, EfiResetWarm};
  InstallProtocol(&request);
  ResetWhenPending();
  ResetWhenPending();
  EXPECT_THAT(sim::state().resets, ElementsAre(EfiResetWarm));
}

TEST(BoardFunctions, TheLargePromptIsBlankedOnlyWhenSwitchedOffAndABmp) {
  sim::Display& display = sim::InstallDisplay({{3840, 2160}});
  LocateGraphicsOutput();
  std::ranges::fill(display.pixels, 0x123456);
  const auto black_pixels = [&] {
    return std::ranges::count_if(display.pixels, [](uint32_t p) { return (p & 0xFFFFFF) == 0; });
  };
  ByteWriter bmp;  // Four white pixels in a row.
  bmp.U8('B').U8('M').U32(66).U32(0).U32(54).U32(40).U32(4).U32(1).U16(1).U16(24).Zeros(24);
  sim::FirmwareVolume& volume = sim::InstallFirmwareVolume();
  volume.Add(kLargeScreenPromptFile, bmp.Bytes(std::vector<uint8_t>(12, 0xFF)).Take());
  BlankPromptImage();
  EXPECT_EQ(black_pixels(), 0);

  WriteVariable(SIBoardItemControl::kName, SIBoardItemControl::kGuid, kStoredBootOnly,
                AsBytes(SIBoardItemControl{}));
  BlankPromptImage();
  EXPECT_EQ(black_pixels(), 4);
  volume.sections[0].data.resize(10);
  BlankPromptImage();
}

TEST(BoardFunctions, EachFurtherDeviceOfALegacyGroupGetsABoot) {
  static int boots = 0;
  static EFI_LEGACY_BIOS_PROTOCOL bios = {
      .LegacyBoot = [](auto...) { return ++boots, EFI_DEVICE_ERROR; },
      .GetBbsInfo = [](auto...) { return EFI_SUCCESS; }};
  InstallProtocol(&bios);
  BootOptions = {{.number = 4,
                  .path = DevicePath().AppendNode(BBS_BBS_DEVICE_PATH{BBS_HARDDISK, 0}),
                  .devices = {{0}, {1}, {2}}}};
  sim::PutVariable(u"BootCurrent", kGlobalVariableGuid, {4, 0});
  RetryLegacyGroupBoot();
  EXPECT_EQ(boots, 2);
}

TEST(BoardFunctions, OnlyOneCmosBitIsCleared) {
  ClearCmosBootFlag();
  using Write = sim::Hardware::Write;
  EXPECT_THAT(sim::hardware().port_writes, ElementsAre(Write{0x72, 0x84}, Write{0x73, 0xFD}));
}

TEST(BoardFunctions, StorageControllersAreToldFromTheChipsets) {
  EFI_PCI_IO_PROTOCOL pci = {
      .GetLocation = [](auto*, size_t*, size_t* bus, size_t* device, size_t* function) {
        *bus = 3, *device = 0, *function = 1;
        return EFI_SUCCESS;
      }};
  const DevicePath path = DevicePath().AppendNode(PCI_DEVICE_PATH{1, 0});
  EXPECT_EQ(ClassifyStorageController(path), 0);
  EFI_HANDLE controller = sim::AddDevice(path);
  InstallProtocol(controller, &pci);

  const struct {
    uint32_t id;
    uint16_t pci_class, result;
  } cases[] = {{0x43B81022, 0x0106, 0x0100},
               {0x29228086, 0x0106, 0x0101},
               {0x00101B36, 0x0108, 0x0101},
               {0x29228086, 0x0101, 0x0100}};
  for (const auto& each : cases) {
    sim::hardware().Poke(hw::PciAddress(3, 0, 1, 0), each.id);
    sim::hardware().Poke(hw::PciAddress(3, 0, 1, 0x0A), each.pci_class, 2);
    EXPECT_EQ(ClassifyStorageController(path.AppendNode(SATA_DEVICE_PATH{})), each.result);
  }
}

TEST(BoardFunctions, AControllerIsNamedByTheDriverThatManagesIt) {
  static EFI_HANDLE driver = nullptr;
  static int child = 0;
  static EFI_COMPONENT_NAME2_PROTOCOL names = {
      .GetControllerName = [](auto*, EFI_HANDLE, EFI_HANDLE asked, const char* language,
                              const char16_t** name) {
        *name = asked ? u"Disk" : u"Adapter";
        return std::string_view(language) == "en" ? EFI_SUCCESS : EFI_UNSUPPORTED;
      }};
  InstallProtocol(driver, &names);
  static EFI_GUID protocol = EFI_PCI_IO_PROTOCOL::kGuid;
  static const auto in_pool = []<typename T>(std::initializer_list<T> items, T** out,
                                             size_t* count) {
    *out = reinterpret_cast<T*>(Buffer::CopyOf(BytesOf(items)).Release());
    *count = items.size();
    return EFI_SUCCESS;
  };
  gBS->ProtocolsPerHandle = [](EFI_HANDLE, EFI_GUID*** out, size_t* count) {
    return in_pool({&protocol}, out, count);
  };
  using Entry = EFI_OPEN_PROTOCOL_INFORMATION_ENTRY;
  gBS->OpenProtocolInformation = [](EFI_HANDLE, const EFI_GUID*, Entry** out, size_t* count) {
    return in_pool({Entry{driver, nullptr, EFI_OPEN_PROTOCOL_BY_DRIVER, 1},
                    Entry{driver, &child, EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER, 1}},
                   out, count);
  };

  EXPECT_EQ(GetControllerName(driver, nullptr).name, u"Adapter");
  EXPECT_EQ(GetControllerName(driver, &child).name, u"Disk");
  EXPECT_TRUE(GetControllerName(driver, &child).child_matched);
  EXPECT_FALSE(GetControllerName(driver, &names).name);
  protocol = EFI_DISK_IO_PROTOCOL::kGuid;
  EXPECT_FALSE(GetControllerName(driver, nullptr).name);
}

}  // namespace
