// The standard and manufacturing defaults of every engine variable, built on entering setup in
// three layers: the stored values, the defaults that the forms declare, the board's default stores.
#pragma once

#include <cstdint>
#include <span>

#include "platform/pool.h"
#include "platform/uefi/base.h"

inline constexpr char16_t kDefaultBootOrderName[] = u"DefaultBootOrder";
inline constexpr char16_t kDefaultLegacyOrderName[] = u"DefaultLegacyDevOrder";
inline constexpr EFI_GUID kDefaultBootOrderGuid = Guid("45CF35F6-0D6E-4D04-856A-0370A5B16F53");
inline constexpr EFI_GUID kDefaultDriverOrderGuid = Guid("DE788BED-B6E2-4290-BDC8-2ABB65D62178");
inline constexpr EFI_GUID kDefaultLegacyOrderGuid = Guid("3C4EAD08-45AE-4315-8D15-A60EAA8CAF69");

// Builds the form database, the defaults and the working cache, with the drivers' callbacks.
EFI_STATUS PrepareSetupVariables();

// Builds StdDefaultsCache and MfgDefaultsCache, the default orders included.
EFI_STATUS LoadVariableDefaults();
EFI_STATUS LoadDefaultsFromStores();

// The groups of `default_order` in the sequence of the live legacy order; empty when the two do not
// fit together.
Buffer ResortDefaultLegacyOrder(std::span<const uint8_t> default_order);

bool IsUsbDevice(EFI_HANDLE handle);
