#include "update/image/flash_driver.h"

#include "platform/firmware.h"
#include "update/image/image_search.h"

namespace {

// The flash service goes by the size in the image's first header, so an image that is shorter has
// no driver, and what follows a capsule is no part of it.
std::optional<ImagePart> FindFlashDriver(ByteSpan image) {
  const auto capsule = ByteReader(image).Read<FirmwareCapsuleHeader>();
  if (capsule.guid != capsule.kGuid) {
    const auto volume = ByteReader(image).Read<EFI_FIRMWARE_VOLUME_HEADER>();
    if (volume.Signature == volume.kSignature && volume.FvLength > image.size()) return {};
    return FindImageSection(image, kFlashDriverFile, EFI_SECTION_PE32, ImageEnd::kOpen);
  }
  ByteReader in(ByteReader(image).Bytes(capsule.capsule_size));
  if (capsule.capsule_size == image.size()) in.Skip(capsule.firmware_offset);
  return FindImageSection(in.Rest(), kFlashDriverFile, EFI_SECTION_PE32, ImageEnd::kDeclared);
}

// The service that the board started with, also after another has taken its place.
FIRMWARE_FLASH_PROTOCOL* ResidentService() {
  static FIRMWARE_FLASH_PROTOCOL* resident = nullptr;
  if (resident == nullptr) resident = LocateProtocol<FIRMWARE_FLASH_PROTOCOL>();
  return resident;
}

void UninstallFlashServices() {
  for (EFI_HANDLE handle : LocateHandles<FIRMWARE_FLASH_PROTOCOL>()) {
    UninstallProtocol(handle, HandleProtocol<FIRMWARE_FLASH_PROTOCOL>(handle));
  }
}

EFI_STATUS StartInPlaceOfService(ByteSpan code) {
  EFI_HANDLE driver = nullptr;
  if (EFI_ERROR(gBS->LoadImage(false, gImageHandle, nullptr, code.data(), code.size(), &driver))) {
    // An image that the security policy forbids is loaded all the same.
    if (driver != nullptr) gBS->UnloadImage(driver);
    return EFI_LOAD_ERROR;
  }
  auto* present = LocateProtocol<FIRMWARE_FLASH_PROTOCOL>();
  UninstallFlashServices();
  const EFI_STATUS status = gBS->StartImage(driver, nullptr, nullptr);
  if (!EFI_ERROR(status) && LocateProtocol<FIRMWARE_FLASH_PROTOCOL>()) return EFI_SUCCESS;

  UninstallFlashServices();  // A driver that fails is unloaded, whatever it has left behind.
  if (present != nullptr) InstallProtocol(present);
  return EFI_LOAD_ERROR;
}

}  // namespace

EFI_STATUS LoadFlashDriverFromImage(ByteSpan image) {
  const std::optional<ImagePart> driver = FindFlashDriver(image);
  if (!driver) return EFI_NOT_FOUND;
  if (!CheckImageFitsBoard(image, ResidentService())) return EFI_UNSUPPORTED;
  return StartInPlaceOfService(driver->body);
}

bool CheckImageFitsBoard(ByteSpan image, FIRMWARE_FLASH_PROTOCOL* service) {
  if (service == nullptr) return false;
  const FIRMWARE_FLASH_PROTOCOL::Progress ignore_progress = [] {};
  *service->info->flags = service->kFlags;
  return service->Check(image.data(), ignore_progress, service->kMode, service) ==
         service->kAccepted;
}
