#include <gmock/gmock.h>

#include "core/hooks.h"
#include "core/post/post_screen.h"
#include "core/post/post_services.h"
#include "core/screen/text_screen.h"
#include "core/sign_on.h"
#include "engine/hook_functions.h"
#include "engine/post/boot_flow_table.h"
#include "engine/post/setup_request.h"
#include "generated/strings.h"
#include "platform/protocols/boot_logo_status.h"
#include "platform/protocols/disk_device.h"
#include "platform/protocols/setup_request.h"
#include "platform/protocols/setup_request_peer.h"
#include "tests/host/engine/post/power_on.h"

namespace {

using namespace power_on;

constexpr EFI_GUID kPublished[] = {POST_SERVICES_PROTOCOL::kGuid, EFI_FORM_BROWSER2_PROTOCOL::kGuid,
                                   BOOT_LOGO_STATUS_PROTOCOL::kGuid, SETUP_REQUEST_PROTOCOL::kGuid};

TEST(EngineEntry, ShowsNothingUntilTheConsolesHaveArrived) {
  InstallBoard();
  LoadDriver();
  for (const EFI_GUID& protocol : kPublished) EXPECT_TRUE(IsInstalled(protocol));

  sim::InstallTextConsole({{80, 25}});
  InstallConsoleMode();
  EFI_GRAPHICS_OUTPUT_PROTOCOL without_device = {};
  InstallProtocol(&without_device);
  EXPECT_EQ(EngineState, ENGINE_STATE::kLoaded);

  sim::InstallDisplay();
  EXPECT_EQ(EngineState, ENGINE_STATE::kQuietLogo);
  EXPECT_EQ(ScreenGeometry, (TextGeometry{80, 25}));

  sim::InstallKeyCode().Press(SCAN_DELETE);
  EXPECT_NE(gST->ConsoleInHandle, gST->ConsoleOutHandle);
  sim::AdvanceTime(500'000);
  EXPECT_TRUE(SetupEntryRequested);
}

TEST(EngineEntry, LeavesNothingBehindWhenItFails) {
  InstallBoard();
  const size_t events = sim::OpenEventCount();
  gBS->CreateEvent = [](auto...) { return EFI_OUT_OF_RESOURCES; };

  EXPECT_EQ(SetupEngineEntry(gImageHandle), EFI_OUT_OF_RESOURCES);
  for (const EFI_GUID& protocol : kPublished) EXPECT_FALSE(IsInstalled(protocol));
  EXPECT_EQ(sim::OpenEventCount(), events);
}

TEST(EngineEntry, TakesOnlyTheSetupRequestFromOsIndications) {
  InstallBoard();
  Put<uint64_t>(u"OsIndications", 5);
  LoadDriver();
  EXPECT_EQ(ReadVariable<uint64_t>(u"OsIndications", kGlobalVariableGuid), 4u);
  EXPECT_EQ(ReadVariable<uint64_t>(u"OsIndicationsSupported", kGlobalVariableGuid), 1u);
  EXPECT_EQ(ReadBootFlow(), BootFlow::kFirmwareUi);
}

TEST(EngineEntry, FillsTheVersionLineOnceAndForAll) {
  sim::LoadBoardForms();
  FillSignOnStrings();
  const std::string line = sim::ToUtf8(GetHiiString(STR_VERSION_LINE));
  EXPECT_THAT(line, testing::ContainsRegex("2\\.17\\.1246.*2019"));
  UpdateVersionStrings();
  EXPECT_EQ(sim::ToUtf8(GetHiiString(STR_VERSION_LINE)), line);
}

TEST(SetupRequest, ReportsKeysThatThePollHasNotSeenYet) {
  InstallBoard();
  InstallConsoles();
  LoadDriver();
  auto* protocol = LocateProtocol<SETUP_REQUEST_PROTOCOL>();
  bool requested = true;
  uint32_t flow = 0;
  EXPECT_EQ(protocol->QuerySetupRequest(&requested, &flow), EFI_NOT_READY);

  protocol->StopHotKeyPoll();
  sim::keyboard().Press(SCAN_F8);
  sim::AdvanceTime(2'000'000);
  EXPECT_EQ(sim::keyboard().keys.size(), 1u);
  EXPECT_EQ(protocol->QuerySetupRequest(&requested, &flow), EFI_SUCCESS);
  EXPECT_FALSE(requested);
  EXPECT_EQ(flow, 6u);
}

TEST(SetupRequest, ThePeerWaivesThePasswordUnlessItInsists) {
  static SETUP_REQUEST_PEER_PROTOCOL peer = {.may_skip_password = 1};
  InstallProtocol(&peer);
  PutRecord(QuietBoot::kOff, u"guest");
  InstallBoard();
  InstallConsoles();
  LoadDriver();
  EXPECT_EQ(AccessLevel, ACCESS_LEVEL::kNone);

  peer.password_required = 1;
  sim::After(5, [] { sim::keyboard().Type(u"guest\r"); });
  EXPECT_TRUE(CheckUserPasswordHook());
}

TEST(SetupRequest, TheBootMenuPopupEndsWithAnEntryForSetup) {
  InstallBoard();
  InstallConsoles();
  LoadDriver();
  PostServices.SelectFromList = [](EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID,
                                   LIST_POPUP_ITEM* items, uint16_t count, uint16_t* selected) {
    *selected = count - 1;
    EXPECT_EQ(GetHiiString(items[*selected].text), u"Enter Setup");
    return EFI_SUCCESS;
  };
  PendingBootFlow = BootFlow::kBootMenu;
  RunHook(HOOK_BOOT_MENU);
  EXPECT_TRUE(SetupEntryRequested);
  EXPECT_TRUE(PendingBootFlow == BootFlow::kNormal);
}

TEST(SetupReset, MakesOnlyUnlockedProtectedSataDrivesForgetTheirState) {
  static std::vector<DISK_DEVICE*> told;
  DISK_DEVICE drives[] = {
      {.sata_features = 0x40, .security_status = 0x6},
      {.sata_features = 0x40, .security_status = 0x2},
      {.sata_features = 0x00, .security_status = 0x2},
      {.sata_capabilities = 0xFFFF, .sata_features = 0x40, .security_status = 0x2},
  };
  for (size_t i = 1; i < std::size(drives); ++i) drives[i - 1].link.next = &drives[i].link;
  DISK_DEVICE_PROTOCOL controller = {
      .first_device = &drives[0].link,
      .SendCommand = [](DISK_DEVICE* drive, ATA_COMMAND_BLOCK block) {
        if (block.command == 0xEF && block.features == 0x90) told.push_back(drive);
        return EFI_SUCCESS;
      }};
  InstallProtocol(&controller);
  DisableDriveSettingsPreservation();
  EXPECT_THAT(told, testing::ElementsAre(&drives[1]));
}

}  // namespace
