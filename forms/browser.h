// The UEFI form browser, through which other drivers show their forms in this setup and reach the
// working copy of their settings.
#pragma once

#include <optional>
#include <vector>

#include "platform/uefi/hii.h"

// For the engine's entry to install.
extern EFI_FORM_BROWSER2_PROTOCOL FormBrowser2;

// Uninstalls the form browser that the platform brought, if there is one.
void RemoveFormBrowser2();

// What the running SendForm was asked to show. There are no handles outside SendForm.
extern std::vector<EFI_HII_HANDLE> SendFormHandles;
extern std::optional<EFI_GUID> SendFormFormSetGuid;
