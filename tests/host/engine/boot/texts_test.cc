// Option lists, languages and the texts that are made from devices.

#include "core/devices/drive_names.h"
#include "core/display_text.h"
#include "core/hii_strings.h"
#include "core/languages.h"
#include "engine/special_controls.h"
#include "forms/ifr_readers.h"
#include "forms/option_lists.h"
#include "platform/protocols/platform_info.h"
#include "platform/text.h"
#include "platform/uefi/pci.h"
#include "tests/host/core/boot/boot_fixture.h"
#include "tests/host/firmware/hii.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

class BootTexts : public BootFixture {
 protected:
  static auto OptionsOf(const FORM_CONTROL& control) {
    std::vector<std::pair<std::u16string, uint64_t>> options;
    for (const ControlChoice& choice : CollectOneOfOptions(control)) {
      options.emplace_back(GetHiiString(control.hii_handle, choice.text_id), choice.value);
    }
    return options;
  }
};

TEST_F(BootTexts, ListsOfferTheOptionsAndAddEachNameOnlyOnce) {
  PutOption(5, u"Five");
  PutOption(6, u"Hidden", LOAD_OPTION_HIDDEN);
  PowerOn();
  FORM_CONTROL order = MakeOneOf(kVarBootOrder, 0);
  BuildBootOrderOptions(order, 0);
  EXPECT_THAT(OptionsOf(order), ElementsAre(Pair(u"Five", 5), Pair(u"Disabled", 0xFFFF)));

  const size_t strings = sim::AllHiiStrings(EngineHiiHandle).size();
  BuildBootOrderOptions(order, 0);
  EXPECT_EQ(sim::AllHiiStrings(EngineHiiHandle).size(), strings);

  FORM_CONTROL selector = MakeOneOf(kVarDeleteBootOption, 0);
  BuildBootDeletionOptions(selector);
  EXPECT_THAT(OptionsOf(selector),
              ElementsAre(Pair(u"English", 0xFFFF), Pair(u"Five", 5), Pair(u"Hidden", 6)));
}

TEST_F(BootTexts, LanguagesComeFromThePlatformsListOrItsLanguage) {
  const auto codes_after = [](const char16_t* variable, std::string_view value) {
    if (variable) sim::PutVariable(variable, kGlobalVariableGuid, ToBytes(BytesOf(value)));
    InitLanguageList();
    std::vector<std::string> codes;
    for (const LANGUAGE_ENTRY& language : Languages) codes.push_back(language.code);
    return codes;
  };
  EXPECT_THAT(codes_after(nullptr, ""), ElementsAre("en-US"));
  EXPECT_EQ(GetHiiString(Languages[0].name_id), u"English");
  EXPECT_THAT(codes_after(u"PlatformLang", "de-DE"), ElementsAre("de-DE"));
  EXPECT_THAT(codes_after(u"PlatformLangCodes", "en-US;fr-FR"), ElementsAre("en-US", "fr-FR"));
  EXPECT_THAT(codes_after(u"PlatformLangCodes", "en-US;;chs;"), ElementsAre("en-US", "chs", ""));
}

TEST_F(BootTexts, ADriveOptionNamesItsPort) {
  static uint32_t channel;
  EFI_DISK_INFO_PROTOCOL info = {.WhichIde = [](auto*, uint32_t* out, uint32_t*) {
    *out = channel;
    return EFI_SUCCESS;
  }};
  EFI_PCI_IO_PROTOCOL pci = {};
  pci.Pci.Read = [](auto*, auto, uint32_t, size_t, void* id) {
    *static_cast<uint32_t*>(id) = 0x43B71022;
    return EFI_SUCCESS;
  };
  EFI_HANDLE controller = sim::AddDevice(SataDiskPath(0).Slice(0, 1));
  EFI_HANDLE disk = sim::AddBlockDevice(SataDiskPath(0), 4096);
  InstallProtocol(controller, &pci);
  InstallProtocol(disk, &info);
  sim::AddBlockDevice(SataDiskPath(0).Append(PartitionNode(1, 7)), 64, true);
  sim::AddBlockIo(sim::InstallFileSystem(SataDiskPath(0).Append(PartitionNode(2, 7))).handle, 64,
                  true);

  const std::pair<uint32_t, const char16_t*> ports[] = {
      {0, u"OS (SATA6G_1: )"}, {2, u"OS (M.2: )"}, {4, u"OS (SATA6G_3: )"}, {8, u"OS"}};
  for (const auto& [number, name] : ports) {
    channel = number;
    EXPECT_EQ(BuildDriveOptionName(PartitionNode(2, 7).AppendFile(u"a"), u"OS"), name);
  }
  EXPECT_EQ(BuildDriveOptionName(PartitionNode(1, 7), u"OS"), u"OS (Drive not present)");
  EXPECT_FALSE(BuildDriveOptionName(PartitionNode(3, 7), u"OS"));
}

TEST(DevicePathToShortText, WritesEachNodeAndStopsAtItsLimit) {
  const std::vector<uint8_t> usb = {3, 1};
  DevicePath path = DevicePath().AppendNode(ACPI_HID_DEVICE_PATH{}).Append(SataDiskPath(0));
  path = path.AppendNode(kUsbNode, usb).AppendNode(kScsiNode, usb).Append(PartitionNode(1, 0xCD));
  EXPECT_EQ(DevicePathToShortText(path),
            u"PCI(0|1)\\DevicePath(Type 3, SubType 12)USB(3,1)\\DevicePath(Type 3, SubType 2)"
            u"HD(Part1,Sig000000CD)");
  for (int i = 0; i < 5; ++i) path = path.Append(path);
  EXPECT_LE(DevicePathToShortText(path).size(), 511u);
}

TEST(DisplayText, ColorEscapesAreDropped) {
  EXPECT_EQ(StripColorEscapes(u"\x1b[1m\x1b[4mword\x1b[0m"), u"word");
  EXPECT_EQ(StripColorEscapes(u"\\x1b[1mword\\x1b[0m."), u"word.");
  EXPECT_EQ(StripColorEscapes(u"open \x1b[1"), u"open \x1b[1");
}

TEST(DisplayText, TheVersionComesFromThePlatformWhenItsTextIsLongEnough) {
  const std::u16string format = u"%x.%02x.%04x (%04x)";
  EXPECT_FALSE(FormatFirmwareVersion(format));
  static std::string_view version = "2.02.1287.2023";
  PLATFORM_INFO_PROTOCOL platform = {[](uint32_t, const void** data, size_t* size) {
    *data = version.data();
    *size = version.size();
    return EFI_SUCCESS;
  }};
  InstallProtocol(&platform);
  EXPECT_EQ(FormatFirmwareVersion(format), u"2.02.1287 (2023)");
  version.remove_suffix(1);
  EXPECT_FALSE(FormatFirmwareVersion(format));
}

}  // namespace
