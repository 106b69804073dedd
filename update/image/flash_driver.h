// An update image brings the driver that flashes it. The setup judges nothing itself: the board's
// resident flash service says whether that driver may run, and the driver whether the image fits.
#pragma once

#include "platform/bytes.h"
#include "platform/protocols/firmware_flash.h"

inline constexpr EFI_GUID kFlashDriverFile = Guid("97AF1D95-203C-42DE-8D6B-D13EB7E5A55A");

// Puts the image's flash service in the place of the present one, for the rest of this boot. On
// failure the present one stays:
//   EFI_NOT_FOUND    the image is cut short or has no such driver;
//   EFI_UNSUPPORTED  the board refuses the image, and none of its code has run;
//   EFI_LOAD_ERROR   the driver does not load or start.
EFI_STATUS LoadFlashDriverFromImage(ByteSpan image);

// False also without a service.
bool CheckImageFitsBoard(ByteSpan image, FIRMWARE_FLASH_PROTOCOL* service);
