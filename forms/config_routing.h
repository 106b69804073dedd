// Reading and writing the variables that drivers keep behind the HII configuration interfaces.
#pragma once

#include <span>
#include <string>

#include "core/form_database.h"
#include "core/upcalls.h"
#include "platform/pool.h"

// "GUID=...&NAME=...&PATH=...".
EFI_STATUS BuildConfigHeader(const FORM_VARIABLE& variable, std::u16string& header);
void AppendOffsetWidth(std::u16string& request, size_t offset, size_t width);

// ExtractVariableConfig and RouteVariableConfig, which the variable stores use, are declared among
// the upward calls.

// Sends the configuration string of an ACTION question, if it has one.
EFI_STATUS RouteActionConfig(const FORM_CONTROL& control);
