// The service that adds tables to the ACPI tables that the operating system gets.
#pragma once

#include "platform/uefi/base.h"

struct EFI_ACPI_TABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C");
  using This = EFI_ACPI_TABLE_PROTOCOL;

  // Takes a copy of the table.
  EFI_STATUS (*InstallAcpiTable)(This*, const void* table, size_t size, size_t* key);
  EFI_STATUS (*UninstallAcpiTable)(This*, size_t key);
};
