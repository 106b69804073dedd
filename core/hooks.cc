#include "core/hooks.h"

namespace {

std::span<const HookRow> installed_table;

template <typename Result, typename Argument>
Result LastResult(Hook<Result(Argument)> hook, Result (*fallback)(Argument),
                  std::type_identity_t<Argument> argument) {
  Result result{};
  for (auto* function : FindHook(hook).value_or(std::span(&fallback, 1))) {
    result = function(argument);
  }
  return result;
}

}  // namespace

void InstallHookTable(std::span<const HookRow> table) { installed_table = table; }

std::span<const HookRow> InstalledHookTable() { return installed_table; }

void RunHook(PlainHook hook, void (*fallback)()) { RunHookWithArgs(hook, fallback); }

uint64_t RunHookWithObject(ObjectHook hook, uint64_t (*fallback)(void*), void* object) {
  return LastResult(hook, fallback, object);
}

KEY_ACTION RunKeyActionHook(const KEY_RECORD& key) {
  return LastResult(HOOK_KEY_TO_ACTION, MapKeyToAction, key);
}

KEY_ACTION RunMouseActionHook(const TextPointerEvent& event) {
  return LastResult(HOOK_MOUSE_TO_ACTION, MapMouseEventToAction, event);
}

ColorScheme RunColorSchemeHook() {
  ColorScheme scheme{};
  RunHookWithArgs(HOOK_COLOR_SCHEME, GetDefaultColorScheme, scheme);
  return scheme;
}
