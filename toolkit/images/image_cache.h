// Every image is decoded once and kept, so a bitmap from here stays valid. What cannot be loaded
// gives the placeholder, "file://invalid.png"; without that, null.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/bitmap.h"
#include "toolkit/images/image_key.h"

const gfx::Bitmap* GetImageById(const IMAGE_KEY& key);
// A name as OpenFileStream takes it, of at most 255 bytes.
const gfx::Bitmap* GetImageByName(std::string_view file_name);
// Copies opaque Blt pixels, in packed rows. They replace what the key stood for before.
const gfx::Bitmap* GetImageFromPixels(const EFI_GUID& key, std::span<const uint8_t> pixels,
                                      int width, int height);
