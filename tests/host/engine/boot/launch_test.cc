// Starting options, from the order, from the menus and from special controls.

#include "engine/boot/launch.h"

#include "core/boot/menu.h"
#include "engine/boot/boot_menu.h"
#include "engine/post/boot_flow_table.h"
#include "engine/special_controls.h"
#include "platform/format.h"
#include "platform/protocols/pre_boot_callback.h"
#include "platform/uefi/usb.h"
#include "tests/host/core/boot/boot_fixture.h"
#include "tests/host/firmware/key_code.h"

namespace {

using testing::ElementsAre;

class BootLaunch : public BootFixture {
 protected:
  // An image that notes its name in `started_`.
  void AddLoader(const DevicePath& path, const std::u16string& name,
                 EFI_STATUS result = EFI_SUCCESS) {
    sim::AddImage(path, [this, name, result](const auto&) {
      started_.push_back(name);
      return result;
    });
  }
  void PutLoaderOption(uint16_t number, const std::u16string& name, uint32_t attributes = 1) {
    PutOption(number, name, attributes);
    AddLoader(FilePath(name), name);
  }
  static std::vector<uint32_t> ErrorCodes() {
    std::vector<uint32_t> codes;
    for (const auto& code : sim::state().status_codes) {
      if (code.type == (EFI_ERROR_CODE | EFI_ERROR_MAJOR)) codes.push_back(code.value);
    }
    return codes;
  }

  std::vector<std::u16string> started_;
};

TEST_F(BootLaunch, TheImageRunsWithItsOptionsAtTheLowestPriority) {
  const std::vector<uint8_t> data = {7, 8, 9};
  sim::PutVariable(u"Boot0004", kGlobalVariableGuid,
                   sim::LoadOption(1, u"x", FilePath(u"x").bytes(), data));
  const EventCounter starting(BOOT_IMAGE_STARTING_EVENT);
  const EventCounter returned(BOOT_ATTEMPT_RETURNED_EVENT);
  sim::AddImage(FilePath(u"x"), [&](const EFI_LOADED_IMAGE_PROTOCOL& image) {
    EXPECT_EQ(ToBytes({static_cast<const uint8_t*>(image.LoadOptions), image.LoadOptionsSize}),
              data);
    EXPECT_EQ(ReadVariable<uint16_t>(u"BootCurrent", kGlobalVariableGuid), 4);
    EXPECT_EQ(CurrentTpl(), TPL_APPLICATION);
    EXPECT_EQ(EngineState, ENGINE_STATE::kBooting);
    EXPECT_EQ(starting.count() - returned.count(), 1);
    return EFI_ABORTED;
  });
  PowerOn();
  const size_t events = sim::OpenEventCount();

  const ScopedTpl caller(TPL_CALLBACK);
  EXPECT_EQ(LaunchBootOption(4), EFI_ABORTED);
  EXPECT_EQ(CurrentTpl(), TPL_CALLBACK);
  EXPECT_EQ(EngineState, ENGINE_STATE::kLoaded);
  EXPECT_EQ(returned.count(), 1);
  EXPECT_EQ(sim::OpenEventCount(), events);
  EXPECT_FALSE(sim::FindVariable(u"BootCurrent", kGlobalVariableGuid));
  EXPECT_THAT(ErrorCodes(), ElementsAre(0x03051003));
}

TEST_F(BootLaunch, FindsTheLoaderBehindEachFormOfPath) {
  const DevicePath partition = SataDiskPath(0).Append(PartitionNode(2, 7));
  sim::AddBlockDevice(SataDiskPath(0), 4096);
  sim::AddBlockDevice(SataDiskPath(0).Append(PartitionNode(1, 7)), 1024, true);
  sim::AddBlockIo(sim::InstallFileSystem(partition).handle, 1024, true);
  AddLoader(partition.AppendFile(u"\\os.efi"), u"named");
  AddLoader(partition.AppendFile(kRemovableMediaLoader), u"default");
  PowerOn();

  const struct {
    DevicePath path;
    std::vector<std::u16string> started;
  } cases[] = {
      {PartitionNode(2, 7).AppendFile(u"\\os.efi"), {u"named"}},
      {PartitionNode(2, 7), {u"default"}},
      {SataDiskPath(0), {u"default"}},
      {PartitionNode(2, 8).AppendFile(u"\\os.efi"), {}},
      {partition.AppendFile(u"\\missing.efi"), {}},
      {DevicePath(), {}},
  };
  for (const auto& test : cases) {
    const EFI_STATUS status = LaunchBootDevicePath(test.path, {}, ReportFailures::kYes);
    EXPECT_EQ(status, test.started.empty() ? EFI_NOT_FOUND : EFI_SUCCESS);
    EXPECT_EQ(std::exchange(started_, {}), test.started);
  }
  EXPECT_THAT(ErrorCodes(), ElementsAre(0x03051002, 0x03051002, 0x03051002));
  EXPECT_EQ(sim::PendingImageCount(), 0u);
}

TEST_F(BootLaunch, TellsOfALoaderThatSecureBootRefusesOnAPartitionOfTheDisk) {
  const DevicePath partition = SataDiskPath(0).Append(PartitionNode(1, 7));
  sim::AddBlockDevice(SataDiskPath(0), 4096);
  sim::AddBlockIo(sim::InstallFileSystem(partition).handle, 1024, true);
  gBS->LoadImage = [](bool, EFI_HANDLE, const EFI_DEVICE_PATH_PROTOCOL* path, auto...) {
    return DevicePath::FromFirmware(path)->Find(kFilePathNode) ? EFI_ACCESS_DENIED : EFI_NOT_FOUND;
  };
  PowerOn();
  sim::InstallTextConsole();
  sim::InstallKeyCode();

  bool told = false;
  sim::After(500, [&] {
    told = sim::console().Shows("Secure Boot Violation");
    sim::keyboard().Type(u"\r");
  });
  EXPECT_EQ(LaunchBootDevicePath(SataDiskPath(0), {}, ReportFailures::kYes), EFI_ACCESS_DENIED);
  EXPECT_TRUE(told);
}

TEST_F(BootLaunch, AShellFromAFirmwareVolumeGetsItsTextModeAndAFailureLeavesABrightConsole) {
  sim::InstallTextConsole({{80, 25}, {80, 50}, {100, 31}, {100, 30}, {128, 40}});
  const EFI_FIRMWARE_VOLUME2_PROTOCOL volume = {};
  for (const uint16_t port : {0, 1}) {
    EFI_HANDLE handle = sim::AddDevice(SataDiskPath(port));
    InstallProtocol(handle, &volume);
  }
  sim::AddImage(SataDiskPath(1).AppendNode(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH{kShellFileGuid}),
                [](const auto&) {
                  SignalNamedEvent(Guid("6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"));  // The shell.
                  EXPECT_EQ(gST->ConOut->Mode->Mode, 3);
                  return EFI_ABORTED;
                });
  EXPECT_EQ(BootFvFile(kShellFileGuid), EFI_ABORTED);
  EXPECT_EQ(gST->ConOut->Mode->Attribute, EFI_WHITE);
}

TEST_F(BootLaunch, MatchesUsbShortFormsAgainstTheDescriptors) {
  EFI_USB_IO_PROTOCOL usb = {
      .UsbGetDeviceDescriptor =
          [](auto*, EFI_USB_DEVICE_DESCRIPTOR* device) {
            *device = {.IdVendor = 0x11, .IdProduct = 0x22, .StrSerialNumber = 3};
            return EFI_SUCCESS;
          },
      .UsbGetInterfaceDescriptor =
          [](auto*, EFI_USB_INTERFACE_DESCRIPTOR* interface) {
            *interface = {.InterfaceClass = 8};
            return EFI_SUCCESS;
          },
      .UsbGetStringDescriptor =
          [](auto*, uint16_t, uint8_t, char16_t** text) {
            *text = reinterpret_cast<char16_t*>(Buffer::CopyOf(BytesOf(u"42")).Release());
            return EFI_SUCCESS;
          },
      .UsbGetSupportedLanguages =
          [](auto*, uint16_t** languages, uint16_t* size) {
            static uint16_t english = 0x409;
            *languages = &english;
            *size = sizeof english;
            return EFI_SUCCESS;
          }};
  InstallProtocol(sim::InstallFileSystem().handle, &usb);
  AddLoader(sim::UsbDrivePath().AppendFile(kRemovableMediaLoader), u"stick");

  const auto by_class = [](uint16_t vendor, uint8_t device_class) {
    return DevicePath().AppendNode(USB_CLASS_DEVICE_PATH{vendor, 0xFFFF, device_class, 0xFF, 0xFF});
  };
  const auto by_serial = [](std::u16string_view serial) {
    ByteWriter body;
    body.Write(USB_WWID_DEVICE_PATH{0, 0x11, 0x22}).Bytes(BytesOf(serial));
    return DevicePath().AppendNode(kUsbWwidNode, body.bytes());
  };
  const std::pair<DevicePath, EFI_STATUS> cases[] = {
      {by_class(0xFFFF, 0xFF), EFI_SUCCESS}, {by_class(0x11, 8), EFI_SUCCESS},
      {by_class(0x12, 8), EFI_NOT_FOUND},    {by_class(0x11, 3), EFI_NOT_FOUND},
      {by_serial(u"42"), EFI_SUCCESS},       {by_serial(u""), EFI_NOT_FOUND},
  };
  for (const auto& [path, status] : cases) {
    EXPECT_EQ(LaunchBootDevicePath(path, {}, ReportFailures::kNo), status);
  }
}

TEST_F(BootLaunch, TheOneOptionFlowLeavesTheStartToThePlatform) {
  PutLoaderOption(1, u"One");
  PutOrder({1});
  WriteBootFlow(BootFlow::kOneOption);
  PowerOn();
  EXPECT_EQ(LaunchBootOption(1), EFI_UNSUPPORTED);
  PRE_BOOT_CALLBACK_PROTOCOL platform = {[] { return EFI_TIMEOUT; }};
  InstallProtocol(&platform);
  EXPECT_EQ(LaunchBootOption(1), EFI_TIMEOUT);
  EXPECT_TRUE(started_.empty());
}

TEST_F(BootLaunch, ASpecialControlTriesEachPathOnEachFileSystemUntilOneStarts) {
  sim::InstallFileSystem(sim::UsbDrivePath(0));
  sim::InstallFileSystem(sim::UsbDrivePath(1));
  AddLoader(sim::UsbDrivePath(0).AppendFile(u"b"), u"fails", EFI_LOAD_ERROR);
  AddLoader(sim::UsbDrivePath(1).AppendFile(u"b"), u"starts");
  AddLoader(sim::UsbDrivePath(0).AppendFile(u"c"), u"too late");
  EXPECT_TRUE(BootSpecialControl({.text = u"a|b|c", .flags = SPECIAL_BOOTS_PATHS}, 0));
  EXPECT_THAT(started_, ElementsAre(u"fails", u"starts"));
  EXPECT_FALSE(BootSpecialControl({.text = u"a||d", .flags = SPECIAL_BOOTS_PATHS}, 0));
  EXPECT_TRUE(ErrorCodes().empty());
}

TEST_F(BootLaunch, TheMenuNamesAndBootsByOneNumbering) {
  PutLoaderOption(1, u"Off", 0);
  PutLoaderOption(2, u"Hidden", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN);
  PutLoaderOption(3, u"Second");
  PutLoaderOption(4, u"First");
  PutOrder({4, 3, 2, 1});
  PowerOn();

  std::vector<std::u16string> offered;
  for (uint16_t entry = 0; entry < CountBootMenuEntries(); ++entry) {
    if (!IsBootMenuEntryOffered(entry)) continue;
    offered.emplace_back(GetBootMenuEntryName(entry));
    EXPECT_EQ(BootFromMenuEntry(entry), EFI_SUCCESS);
  }
  EXPECT_THAT(offered, ElementsAre(u"First", u"Second"));
  EXPECT_EQ(std::exchange(started_, {}), offered);
  EXPECT_EQ(BootFromMenuEntry(4), EFI_OUT_OF_RESOURCES);
  EXPECT_FALSE(IsInstalled(BOOT_MENU_LAUNCH_PROTOCOL));

  SelectedBootMenuIndex = 1;
  BootSelectedMenuEntry();
  EXPECT_THAT(started_, ElementsAre(u"Second", u"First", u"Hidden"));
}

TEST_F(BootLaunch, LeavingTheMenuNeverBootsADisabledOption) {
  PutLoaderOption(1, u"Off", 0);
  PowerOn();
  BootSelectedMenuEntry();
  EXPECT_TRUE(started_.empty());
}

TEST_F(BootLaunch, TheTextMenuScrollsShortensAndChooses) {
  sim::InstallTextConsole();
  sim::InstallKeyboard();
  for (uint16_t number = 0; number < 9; ++number) PutOption(number, Format(u"Entry %d", number));
  const std::u16string long_name = u"0123456789012345678901234567890123456789";
  PutOption(9, long_name);
  PutOrder({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  PowerOn();

  uint64_t time = 0;
  const auto then = [&](std::function<void()> step) { sim::After(time += 100, std::move(step)); };
  then([] { EXPECT_TRUE(sim::console().Shows("▼") && !sim::console().Shows("Entry 8")); });
  for (int i = 0; i < 11; ++i) then([] { sim::keyboard().Press(SCAN_DOWN); });
  then([] { sim::keyboard().Type(u"\r"); });
  ShowTextBootMenu();

  EXPECT_EQ(SelectedBootMenuIndex, 9);
  EXPECT_THAT(sim::console().Text(),
              testing::AllOf(testing::HasSubstr("0123456789012345678901234... "),
                             testing::HasSubstr("▲"), testing::Not(testing::HasSubstr("Entry 1"))));
  EXPECT_EQ(FindBootOption(9)->name, long_name);
}

}  // namespace
