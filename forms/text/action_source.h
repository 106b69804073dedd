// The input of the text-mode objects: keys, pointer events and timer ticks, one at a time.
#pragma once

#include "platform/firmware.h"
#include "platform/keys.h"

struct TUI_ACTION {
  enum class Kind { kNone, kKey, kTimer, kPointer };

  static TUI_ACTION Key(const KEY_RECORD& key) { return {.kind = Kind::kKey, .key = key}; }
  static TUI_ACTION Timer(uint32_t ticks) { return {.kind = Kind::kTimer, .ticks = ticks}; }
  static TUI_ACTION Pointer(const TextPointerEvent& event) {
    return {.kind = Kind::kPointer, .pointer = event};
  }

  bool IsKey() const { return kind == Kind::kKey; }
  bool IsTimer() const { return kind == Kind::kTimer; }
  bool IsPointer() const { return kind == Kind::kPointer; }
  // A modifier or a lock key by itself.
  bool IsModifierKey() const;
  // What the board's key and pointer maps make of it.
  KEY_ACTION Meaning() const;

  Kind kind = Kind::kNone;
  KEY_RECORD key = {};
  uint32_t ticks = 0;  // Of 100 ms, since the last read.
  TextPointerEvent pointer = {};
};

// Every modal loop owns one.
class TuiActionSource {
 public:
  TuiActionSource();
  TuiActionSource(const TuiActionSource&) = delete;
  TuiActionSource& operator=(const TuiActionSource&) = delete;
  ~TuiActionSource();

  // While one exists, the keyboard belongs to its loop.
  static bool AnyExists();

  // The ticks that have piled up, else a key that comes within 50 ms, else no action.
  TUI_ACTION ReadAction();
  // Passes over ticks until a key comes.
  TUI_ACTION WaitForKey();

 private:
  volatile uint32_t ticks_ = 0;
  Event timer_;
};

// A key that comes within 50 ms. Those queued behind it are dropped, so that a key that was held
// down does not run on after its release.
std::optional<KEY_RECORD> WaitKeyWithTimer();
