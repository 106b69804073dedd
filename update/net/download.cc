// Fetches an archive over the open connection, unpacks it and keeps a copy on the USB drives.

#include <algorithm>

#include "app/files/files.h"
#include "generated/settings.h"
#include "platform/device_path.h"
#include "platform/text.h"
#include "update/net/http.h"
#include "update/net/zip.h"

namespace {

// The server chooses the name, and must not be able to replace a boot loader with it.
bool IsPlainImageName(std::u16string_view name) {
  constexpr std::u16string_view kExtension = u".CAP";
  const auto is_special = [](char16_t c) { return c < ' ' || c == '\\' || c == '/' || c == ':'; };
  return name.size() > kExtension.size() && std::ranges::none_of(name, is_special) &&
         EqualsIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension);
}

bool IsOnRootBridgeUsb(EFI_HANDLE volume) {
  const DevicePath path = DevicePath::OfHandle(volume).value_or(DevicePath());
  const std::vector<DevicePathNode> nodes = path.nodes();
  return nodes.size() >= 3 && nodes[0].kind == kAcpiNode && nodes[1].kind == kPciNode &&
         nodes[2].kind == kUsbNode;
}

// A drive that fails is passed over.
void CopyFileToUSB(std::u16string_view name, ByteSpan content) {
  const USB_VOLUME_LIST list = ScanFileSystemVolumes();
  for (const USB_VOLUME_LIST::Volume& volume : list.usb) {
    if (IsOnRootBridgeUsb(volume.handle)) {
      SaveFile(list, volume.name + std::u16string(name), content);
    }
  }
}

EFI_STATUS Unpack(HTTP_INSTANCE& http) {
  ZipMember member;
  const EFI_STATUS status = UnzipRom(http.Rom.bytes(), settings::kMaxDownloadSize, member);
  http.Rom = std::move(member.content);
  if (EFI_ERROR(status)) return Reported(status, "File Unzip fail, Status = %r\n");
  http.outFileName = std::move(member.name);
  HttpInterface.FileName = http.outFileName.c_str();
  return EFI_SUCCESS;
}

EFI_STATUS Download_File(VORN_DOWNLOAD_PROTOCOL* self, const char* host, const char* path,
                         bool unzip, bool copy_to_usb, const uint8_t** image, size_t* size) {
  if (!path || !self->Instance) return EFI_INVALID_PARAMETER;
  HTTP_INSTANCE& http = *self->Instance;
  FreePoolAndClear(http.Rom);
  HttpInterface.FileName = kArchiveName;
  EFI_STATUS status = Reported(http.Fetch(host, path, settings::kMaxDownloadSize, http.Rom),
                               "HTTP_RecieveFile Fail\n");
  if (!EFI_ERROR(status) && unzip) status = Unpack(http);
  if (EFI_ERROR(status)) return status;

  if (copy_to_usb && !unzip) {
    CopyFileToUSB(std::u16string_view(kArchiveName).substr(1), http.Rom.bytes());
  }
  if (copy_to_usb && unzip && IsPlainImageName(http.outFileName)) {
    CopyFileToUSB(http.outFileName, http.Rom.bytes());
  }
  *image = http.Rom.data();
  *size = http.Rom.size();
  return EFI_SUCCESS;
}

EFI_STATUS GetDownloadProgress(VORN_DOWNLOAD_PROTOCOL* self, uint64_t* total, uint64_t* received) {
  const HttpResponse* response = self->Instance ? self->Instance->response() : nullptr;
  *total = response ? response->body_size() : 0;
  *received = response ? response->received() : 0;
  return EFI_SUCCESS;
}

}  // namespace

VORN_DOWNLOAD_PROTOCOL DownloadInterface = {.Download_File = Download_File,
                                            .GetProgress = GetDownloadProgress};
