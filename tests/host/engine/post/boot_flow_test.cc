#include "engine/post/boot_flow.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <functional>

#include "core/form_tables.h"
#include "engine/post/post_hot_keys.h"
#include "platform/board_variables.h"
#include "platform/format.h"
#include "platform/protocols/post_error_prompt.h"
#include "tests/host/engine/post/power_on.h"
#include "tests/host/forms/fake_setup.h"

namespace {

using namespace power_on;

constexpr EFI_GUID kWaitStarts = Guid("1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D");
constexpr EFI_GUID kWaitEnds = Guid("CAD40D6E-C871-4398-910D-2D74EE94711A");
constexpr EFI_GUID kRemovableMediaTried = Guid("06449BC5-4494-4F8C-8773-1D2464C0E7EC");
constexpr EFI_GUID kTpmBootFlowGuid = Guid("B6460A49-0AC1-484F-AE58-F16EB239DB3D");
constexpr uint64_t kPatienceMilliseconds = 30'000;
constexpr int kMostLaunches = 5;

// The flow does not return, so each journey runs in a child process that tells what it sees on
// stderr and ends when setup opens.
void Tell(const std::string& text) { std::fputs(text.c_str(), stderr); }

[[noreturn]] void End(const std::string& text) {
  Tell(text);
  std::_Exit(0);
}

// None of these options has a device, so each launch fails.
void PutOption(uint16_t number, uint32_t attributes = 1) {
  const DevicePath path = sim::UsbDrivePath(number).AppendFile(u"\\missing.efi");
  ByteWriter option;
  option.U32(attributes).U16(path.bytes().size()).TerminatedText(u"Option").Bytes(path.bytes());
  sim::PutVariable(Format(u"Boot%04X", number), kGlobalVariableGuid, option.Take());
}

void RemoveOptions() {
  for (const char16_t* name : {u"Boot0001", u"Boot0002", u"BootOrder"}) {
    DeleteVariable(name, kGlobalVariableGuid);
  }
}

void PressAfter(uint64_t milliseconds, uint16_t scan_code, char16_t character = 0,
                uint32_t shift_state = 0) {
  sim::After(milliseconds, [=] { sim::keyboard().Press(scan_code, character, shift_state); });
}

void TypeAtPrompt(std::u16string_view text, uint64_t milliseconds = 20) {
  sim::After(milliseconds, [=] { sim::keyboard().Type(text); });
}

// How often the user leaves setup before the journey ends in it.
int setup_exits = 0;

EFI_STATUS RunSetup() {
  Tell(EngineState == ENGINE_STATE::kBootMenuRequested ? "boot menu" : "setup");
  if (SetupStartPage != 0) Tell(Format(" at %x", FormPageTable[SetupStartPage].form_id));
  if (setup_exits-- == 0) End("");
  Tell(", ");
  SetupEntryRequested = false;
  return EFI_SUCCESS;
}

[[noreturn]] void Travel(const std::function<void()>& arrange) {
  static uint64_t wait_start = 0;
  static int launches = 0;
  InstallBoard();
  InstallConsoles();
  Put<uint16_t>(u"Timeout", 3);
  PutOption(1);
  PutOption(2);
  sim::PutVariable(u"BootOrder", kGlobalVariableGuid, {2, 0, 1, 0});
  arrange();

  const Event listeners[] = {
      Event::OnProtocol(kWaitStarts, [](EFI_EVENT, void*) { wait_start = sim::Now(); }),
      Event::OnProtocol(kWaitEnds,
                        [](EFI_EVENT, void*) {
                          Tell(Format("wait %ds, ",
                                      (sim::Now() - wait_start + 500'000) / 1'000'000));
                        }),
      Event::OnProtocol(kRemovableMediaTried, [](EFI_EVENT, void*) { Tell("removable media, "); }),
      Event::InGroup(
          kReadyToBootEventGroup,
          [](EFI_EVENT, void*) {
            if (++launches > kMostLaunches) End("and so on");
            Tell(Format("boot %d, ",
                        ReadVariable<uint16_t>(u"BootCurrent", kGlobalVariableGuid).value_or(0)));
          }),
  };
  fake_setup.run = RunSetup;
  sim::After(kPatienceMilliseconds, [] { End("still waiting"); });

  LoadDriver();
  const EFI_STATUS status = PostRunBootFlow();
  End(Format("returned %a with flow %d", EFI_ERROR(status) ? "an error" : "success",
             ReadBootFlow()));
}

struct Journey {
  const char* name;
  std::function<void()> arrange;
  std::string story;
};

void ExpectJourneys(std::initializer_list<Journey> journeys) {
  for (const Journey& journey : journeys) {
    EXPECT_EXIT(Travel(journey.arrange), testing::ExitedWithCode(0), testing::Eq(journey.story))
        << journey.name;
  }
}

TEST(BootFlow, KeepsTheTimeout) {
  ExpectJourneys({
      {"three seconds", [] {}, "wait 3s, boot 2, boot 1, setup"},
      {"none", [] { Put<uint16_t>(u"Timeout", 0); }, "wait 0s, boot 2, boot 1, setup"},
      {"unreadable", [] { DeleteVariable(u"Timeout", kGlobalVariableGuid); },
       "wait 10s, boot 2, boot 1, setup"},
      {"of another size", [] { Put<uint32_t>(u"Timeout", 0xFFFF'FFFF); },
       "wait 10s, boot 2, boot 1, setup"},
      {"without limit", [] { Put<uint16_t>(u"Timeout", 0xFFFF); }, "still waiting"},
  });
}

TEST(BootFlow, BootsBootNextAndThenTheActiveOptionsInOrder) {
  ExpectJourneys({
      {"BootNext", [] { Put<uint16_t>(u"BootNext", 1); }, "wait 3s, boot 1, boot 2, boot 1, setup"},
      {"BootNext of the wrong size", [] { Put<uint32_t>(u"BootNext", 1); },
       "wait 3s, boot 2, boot 1, setup"},
      {"an inactive option", [] { PutOption(1, 0); }, "wait 3s, boot 2, setup"},
      {"no options", RemoveOptions, "wait 3s, setup"},
  });
}

TEST(BootFlow, ActsOnTheHotKeys) {
  ExpectJourneys({
      {"Del", [] { PressAfter(1000, SCAN_DELETE); }, "wait 1s, setup"},
      {"F2 before the driver loads", [] { sim::keyboard().Press(SCAN_F2); }, "wait 0s, setup"},
      {"the keypad's full stop", [] { PressAfter(1000, 0, u'.'); }, "wait 1s, setup"},
      {"Ctrl+Del", [] { PressAfter(1000, SCAN_DELETE, 0, EFI_LEFT_CONTROL_PRESSED); },
       "wait 3s, boot 2, boot 1, setup"},
      {"F8", [] { PressAfter(2000, SCAN_F8); }, "wait 2s, boot menu"},
      {"F8 before the driver loads", [] { sim::keyboard().Press(SCAN_F8); }, "wait 0s, boot menu"},
      {"a key of the board's",
       [] {
         AddOemKeyChecker([](const KEY_RECORD& key) -> BootFlowCallback {
           if (key.scan_code != SCAN_F4) return nullptr;
           return [](const BOOT_FLOW_ENTRY&) -> EFI_STATUS { End("the board's action"); };
         });
         PressAfter(1000, SCAN_F4);
       },
       "wait 1s, the board's action"},
  });
}

TEST(BootFlow, FollowsTheRowThatOthersAskFor) {
  ExpectJourneys({
      {"the operating system", [] { Put<uint64_t>(u"OsIndications", 1); },
       "wait 0s, setup at 2714"},
      {"the update utility",
       [] { Put<uint8_t>(EnterLumoUpdate::kName, 1, EnterLumoUpdate::kGuid); },
       "wait 0s, setup at 2714"},
      {"the TPM", [] { Put(u"TPMBootFlow", BootFlow::kFirmwareUi, kTpmBootFlowGuid); },
       "wait 0s, setup at 2714"},
      {"an unknown value", [] { WriteBootFlow(BootFlow{0x77}); }, "wait 3s, boot 2, boot 1, setup"},
      {"an error forbids booting", [] { WriteBootFlow(BootFlow::kError); }, "still waiting"},
      {"no setup", [] { WriteBootFlow(BootFlow::kNoSetup); },
       "wait 0s, boot 2, boot 1, boot 2, boot 1, boot 2, and so on"},
      {"no setup and no options, until Del",
       [] {
         WriteBootFlow(BootFlow::kNoSetup);
         RemoveOptions();
         sim::After(1000,
                    [] { Tell(sim::console().Shows("No option to boot to.") ? "told, " : ""); });
         PressAfter(2000, SCAN_DELETE);
       },
       "wait 0s, told, setup"},
      {"fast boot", [] { WriteBootFlow(BootFlow::kOneOption); },
       "wait 0s, boot 2, returned an error with flow 0"},
      {"fast boot interrupted",
       [] {
         WriteBootFlow(BootFlow::kOneOption);
         sim::keyboard().Press(SCAN_DELETE);
       },
       "returned an error with flow 0"},
      {"fast boot without options: the shell, which has no option number, comes last",
       [] {
         WriteBootFlow(BootFlow::kOneOption);
         RemoveOptions();
       },
       "wait 0s, removable media, boot 0, setup"},
      {"a POST error",
       [] {
         static BOOT_FLOW_POLICY_PROTOCOL policy = {.Reevaluate = [] { policy.post_failed = 1; }};
         static POST_ERROR_PROMPT_PROTOCOL prompt = {
             [](auto*) { return EFI_SUCCESS; },
             [](uint8_t*) { return POST_ERROR_PROMPT_PROTOCOL::kEnterSetup; }};
         InstallProtocol(&policy);
         InstallProtocol(&prompt);
       },
       "wait 0s, setup"},
  });
}

TEST(BootFlow, GoesOnBootingAfterSetupUnlessItsRowForbidsIt) {
  ExpectJourneys({
      {"an ordinary visit",
       [] {
         setup_exits = 1;
         PressAfter(1000, SCAN_DELETE);
       },
       "wait 1s, setup, boot 2, boot 1, setup"},
      {"an error",
       [] {
         setup_exits = 2;
         WriteBootFlow(BootFlow::kError);
         PressAfter(5000, SCAN_DELETE);
       },
       "wait 5s, setup, setup, setup"},
      {"an error, which the user level cannot get past",
       [] {
         WriteBootFlow(BootFlow::kError);
         PutRecord(QuietBoot::kLogo, u"guest", u"owner");
         TypeAtPrompt(u"guest\r");
         PressAfter(1000, SCAN_DELETE);
         TypeAtPrompt(u"guest\r", 2000);
         sim::After(3000, [] { Tell("asked again, "); });
         TypeAtPrompt(u"owner\r", 4000);
       },
       "wait 1s, asked again, setup"},
      {"a loader calls the flow again",
       [] {
         setup_exits = 1;
         static const Event loader = Event::InGroup(kReadyToBootEventGroup, [](EFI_EVENT, void*) {
           const EFI_STATUS status = PostRunBootFlow();
           End(status == EFI_SUCCESS && BootFlowNesting() == 1 ? "back in the loader" : "lost");
         });
       },
       "wait 3s, setup, back in the loader"},
  });
}

TEST(BootFlow, NeverGetsPastThePasswordUnasked) {
  const auto with_passwords = [](std::u16string_view typed, uint16_t key = SCAN_DELETE) {
    return [=] {
      PutRecord(QuietBoot::kLogo, u"guest", u"owner");
      TypeAtPrompt(typed);
      PressAfter(1000, key);
    };
  };
  ExpectJourneys({
      {"the administrator", with_passwords(u"OWNER\r"), "wait 1s, setup"},
      {"the user", with_passwords(u"guest\r"),
       "wait 1s, boot 2, boot 1, boot 2, boot 1, boot 2, and so on"},
      {"the user and F8", with_passwords(u"guest\r", SCAN_F8),
       "wait 1s, boot 2, boot 1, boot 2, boot 1, boot 2, and so on"},
      {"the third attempt", with_passwords(u"a\r\r\r\rowner\r"), "wait 1s, setup"},
      {"a fourth attempt", with_passwords(u"a\r\rb\r\rc\r\rowner\r"), "still waiting"},
      {"no keyboard",
       [] {
         PutRecord(QuietBoot::kLogo, u"guest");
         gST->ConIn = nullptr;
       },
       "still waiting"},
  });
}

}  // namespace
