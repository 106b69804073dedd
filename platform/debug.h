// The firmware's status-code channel, which also carries debug text.
#pragma once

#include "platform/format.h"
#include "platform/uefi/pi.h"

// EFI_UNSUPPORTED when the firmware has no such channel.
EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value, uint32_t instance = 0,
                            const EFI_STATUS_CODE_DATA* data = nullptr);

// Allocates nothing, so it can report that memory has run out.
void DebugWrite(const char* text);

// The format brings its own "\n".
template <typename... Arguments>
void DebugPrint(std::string_view format, const Arguments&... arguments) {
  DebugWrite(Format(format, arguments...).c_str());
}

// Reports the reason and stops the machine.
[[noreturn]] void Panic(const char* reason);
