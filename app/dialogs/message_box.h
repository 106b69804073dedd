// Messages and questions that wait for their answer. ShowMessageBoxText is in core/upcalls.h.
// All return kFirstButton or kSecondButton, which Escape counts as.
#pragma once

#include <string_view>

#include "app/items/item_tree.h"
#include "core/upcalls.h"
#include "platform/protocols/setup_data_access.h"
#include "platform/uefi/hii.h"

inline constexpr uint8_t kFirstButton = 0;  // Ok or Yes.
inline constexpr uint8_t kSecondButton = 1;

uint8_t ShowMessageBox(const CONFIRM_PRESET& preset, ButtonLayout layout);
uint8_t ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID body,
                          ButtonLayout layout = ButtonLayout::kOk);
uint8_t ShowMessageBoxIdText(EFI_STRING_ID title, std::u16string_view body,
                             ButtonLayout layout = ButtonLayout::kOk);

// The box itself, which the confirm box shares. Escape counts as the second button.
Ref<ITEM_NODE> BuildConfirmBox(std::u16string_view title, std::u16string_view body,
                               ButtonLayout layout, Callback<void()> first,
                               Callback<void()> second);
