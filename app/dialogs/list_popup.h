// A choice from a list, for the boot menu and for any driver that asks the POST services for one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/protocols/post_services.h"

// Waits for the user. Nothing when the popup was closed without a choice.
std::optional<size_t> RunListPopupModal(std::u16string_view title, std::u16string_view help,
                                        const std::vector<std::u16string>& entries);

// The SelectFromList member of the POST services. EFI_UNSUPPORTED when nothing was chosen.
EFI_STATUS RunListPopup(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
                        LIST_POPUP_ITEM* items, uint16_t count, uint16_t* selected);
