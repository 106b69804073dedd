// The points at which board code extends or replaces the engine's behaviour. Each hook has a typed
// chain of functions in the engine's HOOK_TABLE (engine/hook_table.cc), the one file that a board
// edits, and which the engine installs when it starts. A caller's `fallback` runs only when the
// table does not list the hook at all, and so for every hook while no table is installed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "core/screen/color_scheme.h"
#include "platform/keys.h"
#include "platform/uefi/base.h"

class VariableCache;
struct CONFIRM_PRESET;

template <typename Signature>
struct Hook {
  using Chain = std::optional<std::span<Signature* const>>;

  uint32_t id;
};
using PlainHook = Hook<void()>;
using ObjectHook = Hook<uint64_t(void* object)>;
using PasswordCheckHook = Hook<bool()>;
using PasswordEncodingHook = Hook<void(std::span<char16_t>)>;
using KeyHook = Hook<KEY_ACTION(KEY_RECORD)>;
using PointerHook = Hook<KEY_ACTION(const TextPointerEvent&)>;
using ColorSchemeHook = Hook<void(ColorScheme&)>;
using BufferHook = Hook<void(void*, size_t)>;
// Without a preset the defaults are loaded unasked.
using DefaultsHook = Hook<void(const VariableCache& defaults, const CONFIRM_PRESET* ask)>;

inline constexpr PlainHook HOOK_QUIET_LOGO{0xFFFF0001};
inline constexpr PasswordCheckHook HOOK_BOOT_PASSWORD{0xFFFF0002};
inline constexpr PlainHook HOOK_SETUP_ENTRY{0xFFFF0003};
inline constexpr PlainHook HOOK_BEFORE_BOOT{0xFFFF0004};
inline constexpr PlainHook HOOK_ENGINE_LOADED{0xFFFF0005};
inline constexpr PlainHook HOOK_BOOT_FLOW_START{0xFFFF0006};
inline constexpr KeyHook HOOK_KEY_TO_ACTION{0xFFFF0007};
inline constexpr PlainHook HOOK_POST_HOT_KEYS{0xFFFF0008};
inline constexpr PlainHook HOOK_BEFORE_LEGACY_BOOT{0xFFFF0009};
inline constexpr PlainHook HOOK_AFTER_LEGACY_BOOT{0xFFFF000A};
inline constexpr PlainHook HOOK_BEFORE_UEFI_BOOT{0xFFFF000B};
inline constexpr PlainHook HOOK_AFTER_UEFI_BOOT{0xFFFF000C};
inline constexpr PlainHook HOOK_AFTER_SAVE{0xFFFF000D};
inline constexpr PlainHook HOOK_AFTER_LOAD_DEFAULTS{0xFFFF000E};
inline constexpr PlainHook HOOK_POST_WAIT_TICK{0xFFFF000F};
inline constexpr ObjectHook HOOK_SPARE_10{0xFFFF0010};
inline constexpr ObjectHook HOOK_SPARE_11{0xFFFF0011};
inline constexpr ObjectHook HOOK_SPARE_12{0xFFFF0012};
inline constexpr ObjectHook HOOK_SPARE_13{0xFFFF0013};
inline constexpr PasswordEncodingHook HOOK_ENCODE_PASSWORD{0xFFFF0014};
inline constexpr ColorSchemeHook HOOK_COLOR_SCHEME{0xFFFF0015};
inline constexpr PlainHook HOOK_INPUT_REJECTED{0xFFFF0016};
inline constexpr PlainHook HOOK_CACHE_REBUILT{0xFFFF0017};
inline constexpr PlainHook HOOK_DEFAULT_ORDERS_LOADED{0xFFFF0018};
inline constexpr PlainHook HOOK_AFTER_DISCARD{0xFFFF0019};
inline constexpr PlainHook HOOK_VARIABLE_WRITTEN{0xFFFF001A};
inline constexpr PlainHook HOOK_BOOT_MENU{0xFFFF001B};
inline constexpr PlainHook HOOK_AFTER_BOOT_MENU{0xFFFF001C};
inline constexpr DefaultsHook HOOK_LOAD_DEFAULTS_REQUEST{0xFFFF001D};
inline constexpr PlainHook HOOK_BEFORE_SETUP_RESET{0xFFFF001E};
inline constexpr PointerHook HOOK_MOUSE_TO_ACTION{0xFFFF001F};
inline constexpr PlainHook HOOK_BOOT_MENU_SELECT{0xFFFF0020};
inline constexpr PlainHook HOOK_POST_SCREEN_READY{0xFFFF0021};
inline constexpr PlainHook HOOK_BEFORE_SETUP_PAGES{0xFFFF0022};
inline constexpr PlainHook HOOK_POST_TEXT_LOGO{0xFFFF0023};
inline constexpr BufferHook HOOK_SPARE_24{0xFFFF0024};
inline constexpr PlainHook HOOK_QUIET_LOGO_DROPPED{0xFFFF0025};
inline constexpr PlainHook HOOK_SETUP_ENTERED{0xFFFF0026};
inline constexpr PlainHook HOOK_SPARE_27{0xFFFF0027};

inline void DoNothing() {}
inline uint64_t ReturnZero(void* /*object*/) { return 0; }

// One row of an installed hook table: a hook's id and its chain, whose functions have the
// signature of the hook with that id.
struct HookRow {
  uint32_t id;
  const void* chain;
  size_t length;
};
void InstallHookTable(std::span<const HookRow> table);
std::span<const HookRow> InstalledHookTable();

// The functions chained on a hook, in call order; nothing when the table does not list it.
template <typename Signature>
typename Hook<Signature>::Chain FindHook(Hook<Signature> hook) {
  for (const HookRow& row : InstalledHookTable()) {
    if (row.id == hook.id) return std::span(static_cast<Signature* const*>(row.chain), row.length);
  }
  return std::nullopt;
}

template <typename... Args>
void RunHookWithArgs(Hook<void(Args...)> hook, std::type_identity_t<void (*)(Args...)> fallback,
                     std::type_identity_t<Args>... args) {
  for (auto* function : FindHook(hook).value_or(std::span(&fallback, 1))) function(args...);
}

void RunHook(PlainHook hook, void (*fallback)() = DoNothing);

// These return the result of the last function in the chain.
uint64_t RunHookWithObject(ObjectHook hook, uint64_t (*fallback)(void*), void* object);
KEY_ACTION RunKeyActionHook(const KEY_RECORD& key);
KEY_ACTION RunMouseActionHook(const TextPointerEvent& event);

ColorScheme RunColorSchemeHook();
