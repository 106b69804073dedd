// Small board-specific steps that are chained on the engine's hooks, and board services for the
// setup pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/device_path.h"
#include "platform/uefi/base.h"

// Chained on HOOK_QUIET_LOGO, in this order.
void BlankPromptLine();
void ResetWhenPending();
void BlankPromptImage();

// Chained on HOOK_AFTER_LEGACY_BOOT: gives the other devices of the group their turn.
void RetryLegacyGroupBoot();

// Chained on HOOK_BEFORE_SETUP_PAGES.
void CaptureCpuVariantSettingA();
void CaptureCpuVariantSettingB();

// Chained on HOOK_BEFORE_SETUP_RESET.
void ClearCmosBootFlag();

// Whether the processor is of family 17h, model 08h.
bool IsCpuModelMatch();
// The processor's family and extended model; nothing unless it is in the desktop package.
std::optional<uint32_t> DesktopCpuSignature();

// The controller's PCI base class in the high byte. The low byte is 1 for an AHCI or NVMe
// controller other than the chipset's own. 0 when no PCI device is on the path.
uint16_t ClassifyStorageController(const DevicePath& path);
