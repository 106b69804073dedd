// Switches the console between text and graphics. The board installs it once the consoles are
// connected; its arrival is what brings up the power-on screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

enum class ConsoleMode : uint32_t { kText = 0, kGraphics = 1 };

struct CONSOLE_MODE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F42F7782-012E-4C12-9956-49F94304F721");

  EFI_STATUS (*GetMode)(CONSOLE_MODE_PROTOCOL* self, ConsoleMode* mode);
  EFI_STATUS (*SetMode)(CONSOLE_MODE_PROTOCOL* self, ConsoleMode mode);
  // Told by the update utility, which gives its name, when a flash begins and when it succeeded.
  EFI_STATUS (*NotifyFlash)(CONSOLE_MODE_PROTOCOL* self, const char16_t* utility_name);
};
static_assert(offsetof(CONSOLE_MODE_PROTOCOL, NotifyFlash) == 16);

// The update utility's view of the same interface.
using FLASH_NOTIFY_PROTOCOL = CONSOLE_MODE_PROTOCOL;
