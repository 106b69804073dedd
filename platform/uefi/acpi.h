// The service that adds tables to the ACPI tables that the operating system gets.
#pragma once

#include "platform/uefi/base.h"

// Configuration tables: the roots of the ACPI tables, and the SMBIOS entry point.
inline constexpr EFI_GUID kAcpi2TableGuid = Guid("8868E871-E4F1-11D3-BC22-0080C73C8881");
inline constexpr EFI_GUID kAcpi1TableGuid = Guid("EB9D2D30-2D88-11D3-9A16-0090273FC14D");
inline constexpr EFI_GUID kSmbiosTableGuid = Guid("EB9D2D31-2D88-11D3-9A16-0090273FC14D");

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C");
  using This = EFI_ACPI_TABLE_PROTOCOL;

  // Takes a copy of the table.
  EFI_STATUS (*InstallAcpiTable)(This*, const void* table, size_t size, size_t* key);
  EFI_STATUS (*UninstallAcpiTable)(This*, size_t key);
};
