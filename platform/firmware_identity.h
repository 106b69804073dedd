// Which firmware this is.
#pragma once

#include <cstdint>
#include <string>

struct FirmwareIdentity {
  std::string model;
  uint32_t version;  // Shown with four digits.
  std::string date;  // Month first.
};

// The values of settings.cmake, unless tools/update_image.py has stamped others into this program.
FirmwareIdentity RunningFirmware();
