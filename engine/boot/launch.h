// Starting a boot option. Each function returns when the option could not be started or when the
// started image has returned.
#pragma once

#include <span>
#include <string_view>

#include "core/boot/short_paths.h"
#include "platform/device_path.h"
#include "platform/uefi/base.h"

// Named events for other drivers.
inline constexpr EFI_GUID BOOT_IMAGE_STARTING_EVENT = Guid("3677770F-EFB2-43B2-B8AE-B302E9604882");
inline constexpr EFI_GUID BOOT_ATTEMPT_RETURNED_EVENT =
    Guid("8C12A959-70BC-4362-B437-B80514A1916E");

// Installed, without an interface, while an entry of the boot menu runs.
inline constexpr EFI_GUID BOOT_MENU_LAUNCH_PROTOCOL = Guid("C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E");

// The UEFI shell's file in the firmware volumes.
inline constexpr EFI_GUID kShellFileGuid = Guid("C57AD6B7-0515-40A8-9D21-551652854E37");

inline constexpr char16_t kBootCurrentName[] = u"BootCurrent";

// Boots an option by number. `remaining_order` is BootOrder from this option on, which ranks the
// legacy devices; it is empty for a boot outside the order, such as BootNext.
EFI_STATUS LaunchBootOption(uint16_t number, std::span<const uint16_t> remaining_order = {});

// Boots an entry of the boot menu (core/boot/menu.h).
EFI_STATUS BootFromMenuEntry(uint16_t entry);

// Boots the file of that name from the first firmware volume on which it succeeds.
EFI_STATUS BootFvFile(const EFI_GUID& name);

// Boots the file from the first file system on which it succeeds.
EFI_STATUS BootFromFileSystems(std::u16string_view file_path);

enum class ReportFailures : bool { kNo, kYes };  // As status codes.

EFI_STATUS LaunchBootDevicePath(const DevicePath& path, std::span<const uint8_t> load_options,
                                ReportFailures report);
