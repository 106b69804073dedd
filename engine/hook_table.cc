// What runs at each hook. A board adds its functions to a row, or replaces the engine's.

#include "engine/hook_table.h"

#include <array>
#include <tuple>

#include "core/boot/menu.h"
#include "core/devices/drive_names.h"
#include "core/devices/hdd_security.h"
#include "core/hooks.h"
#include "core/passwords.h"
#include "core/post/quiet_logo.h"
#include "engine/board_boot_hooks.h"
#include "engine/board_functions.h"
#include "engine/hook_functions.h"
#include "engine/post/post_hot_keys.h"
#include "engine/post/setup_request.h"
#include "engine/variables/data_access.h"
#include "forms/text/date_time_refresh.h"

namespace {

// Fits a function to its hook: a result that the hook does not take is dropped, and one that the
// function does not give is zero.
template <auto kFunction, typename Result, typename... Args>
Result Chained(Args... args) {
  if constexpr (std::is_void_v<Result> || std::is_void_v<decltype(kFunction(args...))>) {
    kFunction(args...);
    return Result();
  } else {
    return kFunction(args...);
  }
}

template <typename Signature, size_t kLength>
struct Row {
  Hook<Signature> hook;
  std::array<Signature*, kLength> chain;
};

template <auto... kFunctions, typename Result, typename... Args>
constexpr Row<Result(Args...), sizeof...(kFunctions)> Chain(Hook<Result(Args...)> hook) {
  return {hook, {Chained<kFunctions, Result, Args...>...}};
}

constexpr std::tuple HOOK_TABLE{
    Chain<DrawQuietBootLogo, BlankPromptLine, ResetWhenPending, DrawLargeScreenPrompt,
          SignalConsoleReadyGroup, BlankPromptImage>(HOOK_QUIET_LOGO),
    Chain<CheckUserPasswordHook, RegisterHddUnlockNotify>(HOOK_BOOT_PASSWORD),
    Chain<CheckSetupPassword, RefreshDriveOptionNames, CallOsLoaderPolicy>(HOOK_SETUP_ENTRY),
    Chain<>(HOOK_BEFORE_BOOT),
    Chain<EngineLoadedHook, InstallSetupRequestProtocol>(HOOK_ENGINE_LOADED),
    Chain<>(HOOK_BOOT_FLOW_START),
    Chain<MapKeyToAction>(HOOK_KEY_TO_ACTION),
    Chain<PollPostHotKeys, CallPostKeyCallback>(HOOK_POST_HOT_KEYS),
    Chain<SetNativeResolutionFromEdid, ClearLegacyRsdpCopy>(HOOK_BEFORE_LEGACY_BOOT),
    Chain<RetryLegacyGroupBoot>(HOOK_AFTER_LEGACY_BOOT),
    Chain<StopHotKeyTimer, SetNativeResolutionFromEdid, HandOffFirmwareTables,
          CallBootEventHookBefore, StartOsLoaderFromFixedDisk>(HOOK_BEFORE_UEFI_BOOT),
    Chain<CallBootEventHookAfter>(HOOK_AFTER_UEFI_BOOT),
    Chain<IncrementUpdateCount>(HOOK_AFTER_SAVE),
    Chain<CheckSecureBootKeys, ReportTpmStatus>(HOOK_AFTER_LOAD_DEFAULTS),
    Chain<>(HOOK_POST_WAIT_TICK),
    Chain<ReturnZero>(HOOK_SPARE_10),
    Chain<ReturnZero>(HOOK_SPARE_11),
    Chain<ReturnZero>(HOOK_SPARE_12),
    Chain<ReturnZero>(HOOK_SPARE_13),
    Chain<EncodePassword>(HOOK_ENCODE_PASSWORD),
    Chain<GetDefaultColorScheme>(HOOK_COLOR_SCHEME),
    Chain<>(HOOK_INPUT_REJECTED),
    Chain<>(HOOK_CACHE_REBUILT),
    Chain<>(HOOK_DEFAULT_ORDERS_LOADED),
    Chain<CheckSecureBootKeys>(HOOK_AFTER_DISCARD),
    Chain<>(HOOK_VARIABLE_WRITTEN),
    Chain<BootMenuPopup>(HOOK_BOOT_MENU),
    Chain<MarkBootMenuShown>(HOOK_AFTER_BOOT_MENU),
    Chain<LoadDefaultsHook>(HOOK_LOAD_DEFAULTS_REQUEST),
    Chain<ClearCmosBootFlag, DisableDriveSettingsPreservation>(HOOK_BEFORE_SETUP_RESET),
    Chain<MapMouseEventToAction>(HOOK_MOUSE_TO_ACTION),
    Chain<>(HOOK_BOOT_MENU_SELECT),
    Chain<>(HOOK_POST_SCREEN_READY),
    Chain<AdjustBoardPages, RouteDateTimeMethods, CaptureCpuVariantSettingA,
          CaptureCpuVariantSettingB>(HOOK_BEFORE_SETUP_PAGES),
    Chain<SignalConsoleReadyGroup>(HOOK_POST_TEXT_LOGO),
    Chain<>(HOOK_SPARE_24),
    Chain<>(HOOK_QUIET_LOGO_DROPPED),
    Chain<InstallCsmPolicyNotify, InstallSetupDataAccessProtocol>(HOOK_SETUP_ENTERED),
    Chain<>(HOOK_SPARE_27),
};

// The table as the core finds it: each row's chain with its signature erased, and found again by
// the hook's id, which has one signature.
constexpr auto kInstalledRows = std::apply(
    [](const auto&... rows) {
      return std::array{
          HookRow{rows.hook.id, static_cast<const void*>(rows.chain.data()), rows.chain.size()}...};
    },
    HOOK_TABLE);

}  // namespace

void InstallEngineHookTable() { InstallHookTable(kInstalledRows); }
