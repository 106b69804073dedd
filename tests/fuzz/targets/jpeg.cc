// JPEG files. The logo and the setup's images differ in the markers that they accept.

#include "graphics/codec/image_decoder.h"
#include "graphics/codec/logo.h"
#include "tests/fuzz/fuzz.h"

void fuzz::Run(ByteSpan file) {
  const DecodedLogo logo = ConvertJpegToBlt(file);
  Require(EFI_ERROR(logo.status) == !logo.image, "an image comes with success alone");
  gfx::DecodeImage(file);
}
