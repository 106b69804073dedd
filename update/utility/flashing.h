// The steps from an image to the reset. Each shows its own messages.
#pragma once

#include <string_view>

#include "platform/bytes.h"
#include "platform/protocols/firmware_flash.h"
#include "update/browser/browser_page.h"

FirmwareTexts DescribeFirmware(const FLASH_IMAGE_INFO& info);

// Has the image checked, shows what it is and asks. True when it is to be flashed.
bool ConfirmImage(ByteSpan image, std::u16string_view preface = {});
// Returns only when it has failed.
void FlashConfirmedImage(ByteSpan image);

// In the flash-update boot mode, flashes the staged capsule without a question.
void FlashFromCapsuleAtBoot();
