// The simulated firmware's HII services: database, strings, configuration routing and a font whose
// glyphs are solid cells. It lacks the Cyrillic letters.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/hii.h"

namespace sim {

using Package = std::vector<uint8_t>;

// Installs the four protocols. Further calls do nothing.
void InstallHii();

// A package of any type around its body.
Package MakePackage(uint8_t type, ByteSpan body);
// A string package whose strings have the ids 1, 2, ...
Package MakeStringPackage(std::string_view language, const std::vector<std::u16string>& strings);
Package MakePackageList(std::initializer_list<Package> packages, const EFI_GUID& guid = {});

// A new handle with a device path of its own and, if given, a Config Access protocol.
EFI_HANDLE NewHiiDriver(const EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr);

// What a driver does with the database. Adding installs the services first if need be.
EFI_HII_HANDLE AddPackageList(ByteSpan list, EFI_HANDLE driver = nullptr);
EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, ByteSpan list);
EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle);

// Every string of a list in every language, as they are now.
std::vector<std::u16string> AllHiiStrings(EFI_HII_HANDLE handle);

// Every string given to the routing protocol's ExtractConfig and RouteConfig, oldest first.
extern std::vector<std::u16string> ExtractedConfigs;
extern std::vector<std::u16string> RoutedConfigs;

void InstallConfigRouting();

}  // namespace sim
