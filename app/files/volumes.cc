#include "app/files/volumes.h"

#include <algorithm>

#include "app/files/files.h"
#include "platform/device_path.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/text.h"

namespace {

constexpr uint8_t kMessagingType = 3;

// A drive behind another bus is not one, even when that bus hangs on USB, and nor is a CD.
bool IsUsbVolume(EFI_HANDLE handle) {
  const std::optional<DevicePath> path = DevicePath::OfHandle(handle);
  if (!path) return false;
  bool on_usb = false;
  for (const DevicePathNode& node : path->nodes()) {
    if (node.kind == kCdromNode) return false;
    if (node.kind == kUsbNode) {
      on_usb = true;
    } else if (node.bytes[0] == kMessagingType) {
      break;
    }
  }
  return on_usb;
}

std::optional<uint64_t> SizeInMegabytes(const USB_VOLUME_LIST& list, std::u16string_view name) {
  constexpr size_t kMaxLabelLength = 14;
  const File root = OpenVolumeFile(list, name, EFI_FILE_MODE_READ);
  if (!root) return std::nullopt;
  alignas(uint64_t)
      uint8_t info[sizeof(EFI_FILE_SYSTEM_INFO) + (kMaxLabelLength + 1) * sizeof(char16_t)] = {};
  size_t size = sizeof info;
  if (EFI_ERROR(root->GetInfo(root.get(), &EFI_FILE_SYSTEM_INFO::kGuid, &size, info))) {
    return std::nullopt;
  }
  return ByteReader(info).Read<EFI_FILE_SYSTEM_INFO>().VolumeSize >> 20;
}

std::u16string_view StrTrimChar(std::u16string_view text, char16_t character) {
  while (text.starts_with(character)) text.remove_prefix(1);
  while (text.ends_with(character)) text.remove_suffix(1);
  return text;
}

}  // namespace

USB_VOLUME_LIST ScanFileSystemVolumes() {
  USB_VOLUME_LIST list;
  for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    const std::u16string name = Format(u"fs%d:\\", list.volumes.size());
    list.volumes.push_back({handle, name, name});
    const std::optional<uint64_t> size = SizeInMegabytes(list, name);
    if (size) list.volumes.back().label = Format(u"%s [%d MB]", name, *size);
    if (IsUsbVolume(handle)) {
      list.usb.push_back(
          {handle, name, size ? Format(u"fs%d:\\ [USB %d MB]", list.usb.size(), *size) : name});
    }
  }
  return list;
}

EFI_STATUS RefreshUsbVolumeList() {
  UsbVolumeList = ScanFileSystemVolumes();
  return UsbVolumeList.volumes.empty() ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

void FreeUsbVolumeList() { UsbVolumeList = {}; }

uint64_t GetVolumeIndexFromPath(std::u16string_view path) {
  const size_t colon = path.find(u':');
  if (colon == path.npos) return kNoVolume;
  const std::u16string_view rest = Trim(StrTrimChar(StrTrimChar(path.substr(0, colon), 'f'), 's'));
  const std::u16string_view digits(rest.begin(), std::ranges::find_if_not(rest, IsDigit));
  return digits.empty() ? 0 : ParseUnsigned(digits).value_or(kNoVolume);
}
