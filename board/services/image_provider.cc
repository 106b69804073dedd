// The image provider. A package is the firmware file that bears its GUID, as tools/build_images.py
// writes it; one is loaded at a time.

#include "platform/protocols/image_provider.h"

#include "board/services/services.h"
#include "platform/bytes.h"
#include "platform/firmware.h"

namespace board {
namespace {

constexpr uint32_t kSignature = 'V' | 'I' << 8 | 'M' << 16 | 'G' << 24;

struct DirectoryEntry {
  uint32_t id;
  uint32_t offset;
  uint32_t size;
};

EFI_GUID loaded_name;
Buffer loaded;

bool IsLoaded(const EFI_GUID* package) {
  return package != nullptr && loaded && *package == loaded_name;
}

// Empty if there is none.
ByteSpan FindImage(ByteSpan package, uint16_t id) {
  ByteReader in(package);
  if (in.U32() != kSignature) return {};
  for (uint32_t left = in.U32(); left > 0 && in.ok(); --left) {
    if (const auto entry = in.Read<DirectoryEntry>(); entry.id == id) {
      in.Seek(entry.offset);
      return in.Bytes(entry.size);
    }
  }
  return {};
}

EFI_STATUS LoadPackage(const EFI_GUID* package) {
  if (package == nullptr) return EFI_INVALID_PARAMETER;
  if (IsLoaded(package)) return EFI_SUCCESS;
  Buffer file = ReadFvFileSection(*package);
  if (!file) return EFI_NOT_FOUND;
  loaded = std::move(file);
  loaded_name = *package;
  return EFI_SUCCESS;
}

EFI_STATUS ReleasePackage(const EFI_GUID* package) {
  if (!IsLoaded(package)) return EFI_NOT_FOUND;
  loaded = {};
  return EFI_SUCCESS;
}

EFI_STATUS GetImage(const EFI_GUID* package, uint16_t id, const uint8_t** data, size_t* size) {
  if (data == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  const ByteSpan image = IsLoaded(package) ? FindImage(loaded.bytes(), id) : ByteSpan();
  *data = image.data();
  *size = image.size();
  return image.empty() ? EFI_NOT_FOUND : EFI_SUCCESS;
}

// In our packages each frame is an image with an id of its own.
EFI_STATUS GetImageFrame(const EFI_GUID* package, uint16_t id, uint32_t /*kind*/, size_t /*frame*/,
                         const uint8_t** data, size_t* size) {
  return GetImage(package, id, data, size);
}

IMAGE_PROVIDER_PROTOCOL image_provider = {.LoadPackage = LoadPackage,
                                          .GetImage = GetImage,
                                          .ReleasePackage = ReleasePackage,
                                          .GetImageFrame = GetImageFrame};

}  // namespace

void InstallImageProvider() { InstallProtocol(&image_provider); }

}  // namespace board
