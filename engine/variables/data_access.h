// Publishes SETUP_DATA_ACCESS_PROTOCOL. Code of this driver calls core/variables/cache.h instead.
#pragma once

#include <cstdint>
#include <span>

#include "platform/protocols/setup_data_access.h"
#include "platform/uefi/hii.h"

// Chained on HOOK_SETUP_ENTERED.
void InstallSetupDataAccessProtocol();

// The members that the layers above bring, each at start. Until then the edit box and the profile
// page answer EFI_NOT_READY, and the activity is 0.
using EditBoxDialog = void (*)(EFI_HII_HANDLE package, EFI_STRING_ID label, EFI_STRING_ID prompt,
                               std::span<char16_t> text);
void InstallSetupEditBox(EditBoxDialog dialog, uint64_t (*activity)());
void InstallUserProfilePage(EFI_STATUS (*open)(ProfileCallback callback));
