// The board's services: all that a real board's own drivers would give the setup driver.

#include "platform/firmware.h"

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) { return EFI_SUCCESS; }
