// Messages and questions that wait for their answer.
// All return kFirstButton or kSecondButton, which Escape counts as.
#pragma once

#include <string_view>

#include "app/items/item_tree.h"
#include "platform/protocols/post_services.h"
#include "platform/protocols/setup_data_access.h"
#include "platform/uefi/hii.h"

inline constexpr uint8_t kFirstButton = 0;  // Ok or Yes.
inline constexpr uint8_t kSecondButton = 1;

// A modal message box. Returns the index of the button chosen.
uint8_t ShowMessageBoxText(std::u16string_view title, std::u16string_view body,
                           ButtonLayout layout = ButtonLayout::kOk);
uint8_t ShowMessageBox(const CONFIRM_PRESET& preset, ButtonLayout layout);
uint8_t ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID body,
                          ButtonLayout layout = ButtonLayout::kOk);
uint8_t ShowMessageBoxIdText(EFI_STRING_ID title, std::u16string_view body,
                             ButtonLayout layout = ButtonLayout::kOk);

// The box itself, which the confirm box shares. Escape counts as the second button.
Ref<ITEM_NODE> BuildConfirmBox(std::u16string_view title, std::u16string_view body,
                               ButtonLayout layout, Callback<void()> first,
                               Callback<void()> second);

// For an edit box that has refused a number: the message box "ERROR", "Invalid Input Range", and
// then the current item tree again, with the focus on `item`, which may be null.
void ShowInvalidInputRange(ControlItem* item);
