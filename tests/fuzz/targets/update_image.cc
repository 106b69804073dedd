// An update image, up to the point at which the board's flash service would judge it.

#include "platform/firmware.h"
#include "platform/uefi/section_decoders.h"
#include "tests/fuzz/fuzz.h"
#include "update/image/flash_driver.h"
#include "update/image/image_search.h"
#include "update/image/unpack.h"

namespace {

constexpr EFI_GUID kLzmaSection = Guid("EE4E5898-3914-4259-9D6E-DC7BD79403CF");
constexpr size_t kUnpackLimit = 1 << 16;

// The firmware's decoders believe the sizes in the headers. This one stores without packing.
EFI_DECOMPRESS_PROTOCOL standard_decoder = {
    .GetInfo =
        [](auto*, const void* source, uint32_t source_size, uint32_t* size, uint32_t* scratch) {
          *size = *scratch = ByteReader({static_cast<const uint8_t*>(source), source_size}).U32();
          return EFI_SUCCESS;
        },
    .Decompress =
        [](auto*, const void* source, uint32_t source_size, void* to, uint32_t size, auto...) {
          ByteReader in({static_cast<const uint8_t*>(source), source_size});
          in.U32();
          CopyBytes({static_cast<uint8_t*>(to), size}, in.Rest());
          return EFI_SUCCESS;
        },
};

EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL lzma_decoder = {
    [](auto*, const void* section, void** output, size_t* size, uint32_t*) {
      constexpr uint32_t kSizeFollows = 0xFFFFFF;
      ByteReader header({static_cast<const uint8_t*>(section), SIZE_MAX / 2});
      uint32_t section_size = header.U24();
      header.U8();
      if (section_size == kSizeFollows) section_size = header.U32();
      header.Skip(sizeof(EFI_GUID));
      const ByteSpan whole(static_cast<const uint8_t*>(section), section_size);
      Buffer content = UnpackLzma(whole.subspan(header.U16()), kUnpackLimit);
      *size = content.size();
      *output = content.Release();
      return *output ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
    }};

}  // namespace

void fuzz::SetUp() {
  InstallProtocol(&standard_decoder);
  InstallProtocol(gImageHandle, kLzmaSection, &lzma_decoder);
}

void fuzz::Run(ByteSpan image) {
  if (const auto driver = FindImageSection(image, kFlashDriverFile, EFI_SECTION_PE32)) {
    Touch(driver->body);
  }
  const EFI_STATUS status = LoadFlashDriverFromImage(image);
  Require(status == EFI_NOT_FOUND || status == EFI_UNSUPPORTED, "nothing unchecked is loaded");
}
