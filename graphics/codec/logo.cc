/*
 * Gives the BMP and JPEG decoders one common course: parse, allocate a bitmap of the parsed size,
 * decode, and turn the step that failed into an EFI status.
 */
#include "graphics/codec/logo.h"

#include "graphics/codec/bmp.h"
#include "graphics/codec/jpeg.h"

namespace {

template <typename File>
DecodedLogo Convert(const std::optional<File>& file, bool (*decode)(const File&, gfx::Bitmap&)) {
  if (!file) return {EFI_UNSUPPORTED};
  gfx::Bitmap image = gfx::Bitmap::Create(file->width, file->height);
  if (!image) return {EFI_OUT_OF_RESOURCES};
  // The partly filled image is left behind, so a failure carries no pixels.
  if (!decode(*file, image)) return {EFI_UNSUPPORTED};
  return {EFI_SUCCESS, std::move(image)};
}

}  // namespace

DecodedLogo ConvertBmpToBlt(std::span<const uint8_t> file) {
  return Convert(gfx::ParseBmp(file), gfx::DecodeBmpPixels);
}

DecodedLogo ConvertJpegToBlt(std::span<const uint8_t> file) {
  return Convert(gfx::ParseJpegMarkers(file), gfx::JpegDecodeScan);
}
