// How a control reports to the item that it shows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/keys.h"
#include "platform/ref.h"
#include "platform/uefi/base.h"
#include "toolkit/callback.h"

// The base of the application's item sources. A control keeps its item alive.
class ControlItem : public RefCounted {};

enum class ITEM_EVENT_KIND {
  kKey,       // A key that the control passes on.
  kRowFocus,  // A panel or a tree node got or lost the focus.
  kActivate,  // A click, a choice or a commit.
  kCancel,    // Escape, or a release outside an option list.
  kTimer,     // A page's timer expired, or a picker closed.
  kFocusIn,
  kFocusOut,
  kPointerEnter,
  kPointerLeave,
  kFocusedItem,  // The setup page names the item that has the focus.
  kEditing,      // An edit box is about to change its text.
  kTextClick,
  kRangeError,  // An edit box refused a number outside its range, and shows its old text again.
};

// Which values an event has depends on its sender, who keeps `text` and `ids` valid and unchanged
// during the call, even if the receiver binds it anew.
struct ItemEvent {
  ITEM_EVENT_KIND kind = ITEM_EVENT_KIND::kActivate;
  std::optional<uint64_t> number = std::nullopt;  // A value, an option index or an action.
  std::u16string_view text = {};
  std::optional<EFI_TIME> time = std::nullopt;
  std::span<const uint16_t> ids = {};   // The new order of a drag list.
  ControlItem* focused_item = nullptr;  // Of kFocusedItem.

  KEY_ACTION key = KEY_ACTION::kNone;  // Of an event that a key caused, with its character.
  char16_t character = 0;              // The receiver may replace it, or refuse it with 0.
  bool handled = false;                // For the receiver to set.
};

using ItemCallback = Callback<void(ControlItem* item, ItemEvent& event)>;
