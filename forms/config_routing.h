// Reading and writing the variables that drivers keep behind the HII configuration interfaces.
#pragma once

#include <span>
#include <string>

#include "core/form_database.h"
#include "core/variables/cache.h"
#include "platform/pool.h"

// "GUID=...&NAME=...&PATH=...".
EFI_STATUS BuildConfigHeader(const FORM_VARIABLE& variable, std::u16string& header);
void AppendOffsetWidth(std::u16string& request, size_t offset, size_t width);

// The value of a variable that a driver keeps behind its configuration access. On success `value`
// has exactly `width` bytes; those that the driver left out are zero.
EFI_STATUS ExtractVariableConfig(const FORM_VARIABLE& variable, Buffer& value, size_t offset,
                                 size_t width);
// Sends the variable's whole size: `value` is cut or padded with zeros.
EFI_STATUS RouteVariableConfig(const FORM_VARIABLE& variable, std::span<const uint8_t> value);
// Gives both to the variable stores.
inline void InstallConfigRouting() {
  InstallConfigVariableAccess({.extract = ExtractVariableConfig, .route = RouteVariableConfig});
}

// Sends the configuration string of an ACTION question, if it has one.
EFI_STATUS RouteActionConfig(const FORM_CONTROL& control);
