// Tells the user that Secure Boot refused a boot option.
#pragma once

#include "platform/uefi/base.h"

// Shows the box for EFI_SECURITY_VIOLATION; nothing for any other status.
void ShowSecurityViolation(EFI_STATUS status);
// Shows it for EFI_ACCESS_DENIED too, and withdraws the boot logo that it covered.
void ShowBootFailureMessage(EFI_STATUS status);
