#include "forms/text/action_source.h"

#include <algorithm>

#include "core/hooks.h"
#include "platform/bytes.h"

namespace {

constexpr uint64_t kTickMilliseconds = 100;
constexpr uint64_t kKeyWaitMilliseconds = 50;

// Caps Lock, Num Lock and Scroll Lock, as the keyboard service numbers the physical keys.
constexpr uint32_t kLockKeys[] = {31, 85, 103};
constexpr size_t kPhysicalKeyOffset = 12;

size_t open_sources = 0;

void AwaitKeyOrTimeout() {
  const KEY_CODE_PROTOCOL* keyboard = FindKeyboard();
  const Event timeout = Event::Timer(TimerRelative, kKeyWaitMilliseconds);
  if (keyboard != nullptr && timeout) {
    EFI_EVENT events[] = {keyboard->WaitForKey, timeout.get()};
    size_t signalled = 0;
    if (!EFI_ERROR(gBS->WaitForEvent(std::size(events), events, &signalled))) return;
  }
  // Waiting is refused above TPL_APPLICATION, so the caller's loop turns into a poll.
  constexpr size_t kPollMicroseconds = 2000;
  gBS->Stall(kPollMicroseconds);
}

}  // namespace

bool TUI_ACTION::IsModifierKey() const {
  const uint32_t physical_key = ByteReader(AsBytes(key).subspan(kPhysicalKeyOffset)).U32();
  return IsKey() && (key.IsEmpty() || std::ranges::count(kLockKeys, physical_key) != 0);
}

KEY_ACTION TUI_ACTION::Meaning() const {
  if (IsKey()) return RunKeyActionHook(key);
  return IsPointer() ? RunMouseActionHook(pointer) : KEY_ACTION::kNone;
}

TuiActionSource::TuiActionSource() {
  const auto count_tick = [](EFI_EVENT /*event*/, void* context) {
    auto& source = *static_cast<TuiActionSource*>(context);
    source.ticks_ = source.ticks_ + 1;
  };
  timer_ = Event::Timer(TimerPeriodic, kTickMilliseconds, count_tick, this);
  ++open_sources;
}

TuiActionSource::~TuiActionSource() { --open_sources; }

bool TuiActionSource::AnyExists() { return open_sources != 0; }

TUI_ACTION TuiActionSource::ReadAction() {
  if (const uint32_t ticks = ticks_; ticks != 0) {
    ticks_ = 0;
    return TUI_ACTION::Timer(ticks);
  }
  const std::optional<KEY_RECORD> key = WaitKeyWithTimer();
  return key ? TUI_ACTION::Key(*key) : TUI_ACTION();
}

TUI_ACTION TuiActionSource::WaitForKey() {
  while (true) {
    if (const TUI_ACTION action = ReadAction(); action.IsKey()) return action;
  }
}

std::optional<KEY_RECORD> WaitKeyWithTimer() {
  AwaitKeyOrTimeout();
  const std::optional<KEY_RECORD> key = PollKey();
  if (!key || key->IsStateOnly()) return std::nullopt;
  while (PollKey()) {
  }
  return key;
}
