// BMP files, as the logo and as an image of the setup.

#include "graphics/codec/logo.h"
#include "tests/fuzz/fuzz.h"

void fuzz::Run(ByteSpan file) {
  const DecodedLogo logo = ConvertBmpToBlt(file);
  Require(EFI_ERROR(logo.status) == !logo.image, "an image comes with success alone");
}
