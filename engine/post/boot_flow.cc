#include "engine/post/boot_flow.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/boot/legacy_bios.h"
#include "core/boot/legacy_order.h"
#include "core/boot/options.h"
#include "core/boot/order.h"
#include "core/form_database.h"
#include "core/hooks.h"
#include "core/languages.h"
#include "core/post/post_screen.h"
#include "core/post/post_services.h"
#include "core/screen/console_strings.h"
#include "core/sign_on.h"
#include "core/variables/cache.h"
#include "engine/boot/launch.h"
#include "engine/entry.h"
#include "engine/post/post_errors.h"
#include "engine/post/post_hot_keys.h"
#include "forms/defaults.h"
#include "forms/front_end.h"
#include "generated/strings.h"
#include "platform/board_variables.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/uefi/console.h"

namespace {

// Named events for other drivers.
constexpr EFI_GUID kWaitStartsEvent = Guid("1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D");
constexpr EFI_GUID kWaitEndsEvent = Guid("CAD40D6E-C871-4398-910D-2D74EE94711A");
constexpr EFI_GUID kSetupReturnedEvent = Guid("03CCB061-CDA8-4C45-9609-ECDBCFD9E239");
constexpr EFI_GUID kFirstAttemptReturnedEvent = Guid("C48D651C-9D0E-4CE7-AD39-EDD1AB836B30");

constexpr uint16_t kDefaultTimeoutSeconds = 10;
constexpr uint16_t kNoTimeout = 0xFFFF;
constexpr uint16_t kLongestTimeoutSeconds = 6553;
constexpr uint64_t kLongestTimeoutMilliseconds = 6'553'400;

constexpr size_t kPollMicroseconds = 1000;
constexpr size_t kOneSecond = 1'000'000;

int nesting = 0;

// In a fast boot the platform gets control back as soon as one thing has been tried.
bool IsFastBoot() { return PendingBootFlow == BootFlow::kOneOption; }
bool IsAnythingRequested() { return SetupEntryRequested || PendingBootFlow != BootFlow::kNormal; }

void EndBootFlow() {
  PendingBootFlow = BootFlow::kNormal;
  --nesting;
  WriteBootFlow(BootFlow::kNormal);
}

// Start-up

// A fast boot has no wait. A key that is down at the keyboard controller gets one second.
void CatchFastBootKey() {
  constexpr uint16_t kKeyboardStatusPort = 0x64;
  constexpr uint8_t kByteWaiting = 0x01;
  constexpr uint16_t kPostCodePort = 0x80;
  constexpr uint64_t kPollMilliseconds = 100;

  if (SetupEntryRequested || ReadBootFlow() != BootFlow::kOneOption ||
      (hw::In8(kKeyboardStatusPort) & kByteWaiting) == 0) {
    return;
  }
  const Event poll = Event::Timer(TimerPeriodic, kPollMilliseconds, PostHotKeyTimerTick);
  hw::Out8(kPostCodePort, hw::In8(kKeyboardStatusPort));
  gBS->Stall(kOneSecond);
  RunPostHotKeysHook();
}

void StartUp() {
  if (ReadBoardVariable<EnterLumoUpdate>().value_or(EnterLumoUpdate{}).requested == 1) {
    PendingBootFlow = BootFlow::kFirmwareUpdate;
  }
  RunHook(HOOK_BOOT_FLOW_START);
  if (!IsPostScreenPrepared()) {
    SetupPostScreen();
    SetupPostGraphics();
  }
  if (!WorkingVariableCache.exists()) LoadVariableCache();
  StopHotKeyPoll();
  CatchFastBootKey();

  // Whatever the boot manager's level was, setup and the loaders need the lowest.
  gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(TPL_APPLICATION);

  EnumerateBootOptions();
  InitLanguageList();
  FillSignOnStrings();
  EngineState = ENGINE_STATE::kBootFlow;
}

// In milliseconds; nothing for a wait without limit.
std::optional<uint64_t> ReadTimeout() {
  const Buffer stored = ReadEngineVariable(kVarTimeout);
  // A value of another size is no number of seconds, whatever its first bytes say.
  ByteReader in(stored.bytes());
  uint16_t seconds = in.U16();
  if (!in.ok() || !in.empty()) {
    seconds = kDefaultTimeoutSeconds;
    // A value that is there but could not be read, as when pool ran out, is the user's still.
    const FORM_VARIABLE* variable = GetVariableRecord(kVarTimeout);
    if (stored || !variable || !VariableExists(variable->name, variable->guid)) {
      WriteEngineVariable(kVarTimeout, AsBytes(seconds));
    }
  }
  if (seconds == kNoTimeout) return std::nullopt;
  return seconds >= kLongestTimeoutSeconds ? kLongestTimeoutMilliseconds : seconds * uint64_t{1000};
}

// A value that another driver put into the variable wins over a key. False when a key interrupts a
// fast boot, which the platform has to start again in full.
bool ReconcileRequests() {
  if (!IsAnythingRequested()) return true;
  const BootFlow stored = ReadBootFlow();
  if (stored == BootFlow::kOneOption && (!IsFastBoot() || SetupEntryRequested)) return false;
  if (stored == BootFlow::kNormal) {
    WriteBootFlow(PendingBootFlow);
  } else {
    PendingBootFlow = BootFlow::kNormal;
  }
  return true;
}

// The wait

void TimeoutFlagCallback(EFI_EVENT /*event*/, void* flag) {
  *static_cast<volatile bool*>(flag) = true;
}

void WaitForHotKeys(std::optional<uint64_t> milliseconds) {
  volatile bool timed_out = milliseconds == 0u;
  Event timer;
  if (milliseconds > 0u) {
    timer = Event::Timer(TimerRelative, *milliseconds, TimeoutFlagCallback,
                         const_cast<bool*>(&timed_out));
    if (!timer) timed_out = true;
  }

  SignalNamedEvent(kWaitStartsEvent);
  DebugPrint("Boot flow: waiting for hot keys\n");
  while (!timed_out && !IsAnythingRequested()) {
    RunPostHotKeysHook();
    RunHook(HOOK_POST_WAIT_TICK);
    gBS->Stall(kPollMicroseconds);
  }
  SignalNamedEvent(kWaitEndsEvent);
}

// Settles whether setup comes first. False when the flow is handed back to the platform.
bool TakeRequests() {
  std::optional<uint64_t> timeout = ReadTimeout();
  RunPostHotKeysHook();
  if (!ReconcileRequests()) return false;
  CheckPostErrors();

  const BootFlowOutcome outcome = RunBootFlowEntry();
  if (outcome == BootFlowOutcome::kStayInSetup) {
    StayInSetupFlag = true;
    timeout.reset();
  } else if (outcome == BootFlowOutcome::kBootWithoutWaiting) {
    timeout = 0;
  }

  if (!IsFastBoot()) {
    PendingBootFlow = BootFlow::kNormal;
  } else if (AccessLevel == ACCESS_LEVEL::kNone && GetPasswordState().user_set) {
    return false;
  }
  RunBootPasswordOnce();  // Not asked yet if there was no keyboard when the screen came up.

  WaitForHotKeys(timeout);
  if (!StayInSetupFlag && PendingBootFlow != BootFlow::kNormal) {
    WriteBootFlow(PendingBootFlow);
    RunBootFlowEntry();
  }
  return true;
}

// Setup

// Nothing when setup is not entered.
std::optional<EFI_STATUS> RunSetupIfRequested() {
  if (!SetupEntryRequested || AccessLevel == ACCESS_LEVEL::kUser) return std::nullopt;

  PostMessagesAllowed = false;
  GraphicalSetupActive = true;
  const bool boot_menu = EngineState == ENGINE_STATE::kBootMenuRequested;
  if (!boot_menu) EngineState = ENGINE_STATE::kEnteringSetup;
  ResetTextInput();
  DebugPrint("Boot flow: entering %a\n", boot_menu ? "the boot menu" : "setup");
  const EFI_STATUS status = FrontEnd().run_setup();
  SignalNamedEvent(kSetupReturnedEvent);
  GraphicalSetupActive = false;
  PostMessagesAllowed = true;
  return status;
}

// The user level can neither boot nor enter setup here, so only the other password leads on.
[[noreturn]] void StayInSetup() {
  while (true) {
    while (AccessLevel == ACCESS_LEVEL::kUser) {
      SetSystemAccess(ACCESS_LEVEL::kNone);
      CheckSetupPassword();
    }
    SetupEntryRequested = true;
    RunSetupIfRequested();
  }
}

// Booting

// On the very first boot, building the defaults creates the variables.
void PrepareForBoot() {
  if (!ReadPasswordRecord()) SetupEngineShutdown(PrepareSetupVariables());
  EngineState = ENGINE_STATE::kBooting;
  RunHook(HOOK_BEFORE_BOOT);
}

// Deletes the variable: it is good for one attempt.
std::optional<uint16_t> TakeBootNext() {
  const std::optional<uint16_t> number = ReadVariable<uint16_t>(u"BootNext", kGlobalVariableGuid);
  if (number) DeleteVariable(u"BootNext", kGlobalVariableGuid);
  return number;
}

const BOOT_OPTION* FindActiveOption(uint16_t number) {
  const BOOT_OPTION* option = FindBootOption(number);
  return option != nullptr && option->active() ? option : nullptr;
}

// BootOrder up to its first entry that is not an active option.
std::vector<uint16_t> ReadActiveBootOrder() {
  std::vector<uint16_t> order = ReadStoredBootOrder();
  order.erase(std::ranges::find(order, nullptr, FindActiveOption), order.end());
  return order;
}

bool IsBootable(uint16_t number) {
  const BOOT_OPTION* option = FindActiveOption(number);
  return option != nullptr && (!option->IsLegacyGroup() || IsLegacyGroupEnabled(*option));
}

// Everything has failed: setup is next, or for the user level whatever a legacy BIOS finds.
void GiveUpBooting() {
  if (AccessLevel != ACCESS_LEVEL::kUser) {
    SetupEntryRequested = true;
    return;
  }
  if (!EFI_ERROR(LocateLegacyBios())) LegacyBios->LegacyBoot(LegacyBios, nullptr, 0, nullptr);
  gBS->Stall(kOneSecond);  // The order is tried again at once.
}

// Returns when setup is due, or with the status of the one attempt of a fast boot.
std::optional<EFI_STATUS> BootInOrder(std::span<const uint16_t> order) {
  if (!SetupEntryRequested) StopHotKeyTimer();
  bool first_attempt = true;
  while (true) {
    bool launched = false;
    for (size_t i = 0; i < order.size(); ++i) {
      launched = IsBootable(order[i]);
      if (!launched) continue;
      const EFI_STATUS status = LaunchBootOption(order[i], order.subspan(i));
      if (std::exchange(first_attempt, false)) {
        SignalNamedEvent(kFirstAttemptReturnedEvent);
        if (IsFastBoot()) return status;
      }
    }
    // The fallback follows only an attempt at the last entry.
    if (!launched || !RunBootFlowFallback()) break;
    RunPostHotKeysHook();
    if (SetupEntryRequested) return std::nullopt;
  }
  GiveUpBooting();
  return std::nullopt;
}

void ReportNoOptionAndWait() {
  if (gST->ConOut != nullptr) {
    gST->ConOut->OutputString(gST->ConOut, GetConsoleString(STR_NO_OPTION_TO_BOOT).c_str());
  }
  size_t index = 0;
  if (gST->ConIn == nullptr || EFI_ERROR(gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index))) {
    gBS->Stall(kOneSecond);
  }
}

// Returns when setup is due.
void BootWithoutOptions() {
  while (RunBootFlowFallback()) {
    // While a value is pending the poll takes no keys, and the wait below would never block.
    PendingBootFlow = BootFlow::kNormal;
    ReportNoOptionAndWait();
    RunPostHotKeysHook();
    if (SetupEntryRequested) return;
  }
  GiveUpBooting();
}

// Alternates between setup and booting. Only a fast boot ever returns.
EFI_STATUS RunSetupAndBoot() {
  EFI_STATUS status = EFI_UNSUPPORTED;
  while (true) {
    status = RunSetupIfRequested().value_or(status);
    if (StayInSetupFlag) StayInSetup();

    PrepareForBoot();
    if (const std::optional<uint16_t> next = TakeBootNext()) {
      if (IsFastBoot()) return status;
      LaunchBootOption(*next);
    }
    const std::vector<uint16_t> order = ReadActiveBootOrder();
    if (order.empty()) {
      BootWithoutOptions();
    } else if (const std::optional<EFI_STATUS> fast_boot_status = BootInOrder(order)) {
      return *fast_boot_status;
    }
  }
}

}  // namespace

EFI_STATUS PostRunBootFlow() {
  if (++nesting > 1) {
    SetupEntryRequested = true;
    const EFI_STATUS status = RunSetupIfRequested().value_or(EFI_UNSUPPORTED);
    --nesting;
    return status;
  }
  StartUp();
  const EFI_STATUS status = TakeRequests() ? RunSetupAndBoot() : EFI_UNSUPPORTED;
  EndBootFlow();
  return status;
}

int BootFlowNesting() { return nesting; }
