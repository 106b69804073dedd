// The driver health page of setup, and the repair that is tried when a boot option fails to load.
#pragma once

#include <string>

#include "platform/device_path.h"

struct FORM_CONTROL;

// The line of the n-th driver that reports health: its name and status. Empty when there is none.
std::u16string GetDriverHealthDriverText(uint16_t n);

// Lists the controllers of the n-th driver and publishes their number for the forms.
EFI_STATUS SaveDriverHealthCount(uint16_t n);

// The line of a listed controller. Empty when there is none or its status cannot be read.
std::u16string GetDriverHealthNodeText(uint16_t index);

// Does what the listed controller's status calls for. When that is configuration, `control`
// becomes a link to the driver's form.
void RepairDriverHealth(FORM_CONTROL& control, uint16_t index);

// Repairs the path's device if it asks for that. Succeeds when the device is healthy afterwards.
EFI_STATUS BootDriverHealthCheck(const DevicePath& path);
