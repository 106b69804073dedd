// Optional: shows the POST errors and asks the user whether to enter setup.
#pragma once

#include <cstdint>

#include "platform/protocols/boot_flow_policy.h"

struct POST_ERROR_PROMPT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("E9B69347-0A01-43BE-99C1-85C0E146D4E0");
  static constexpr EFI_STATUS kEnterSetup = 0x88000001;

  EFI_STATUS (*Prepare)(BOOT_FLOW_POLICY_PROTOCOL* policy);
  // Asks for setup by returning kEnterSetup or by setting the byte to 1.
  EFI_STATUS (*Show)(uint8_t* enter_setup);
};
