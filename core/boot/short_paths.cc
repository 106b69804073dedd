#include "core/boot/short_paths.h"

#include "platform/firmware.h"
#include "platform/text.h"
#include "platform/uefi/block.h"
#include "platform/uefi/file.h"
#include "platform/uefi/usb.h"

namespace {

constexpr uint16_t kAnyUsbId = 0xFFFF;
constexpr uint8_t kAnyUsbClass = 0xFF;

bool IsSamePartition(const HARDDRIVE_DEVICE_PATH& a, const HARDDRIVE_DEVICE_PATH& b) {
  return a.PartitionNumber == b.PartitionNumber && a.SignatureType == b.SignatureType &&
         SameBytes(a.Signature, b.Signature);
}

bool MatchesUsbClass(EFI_USB_IO_PROTOCOL& usb, EFI_USB_DEVICE_DESCRIPTOR device,
                     const USB_CLASS_DEVICE_PATH& wanted) {
  // Class 0 leaves it to the interface to say what the device is, as every USB drive does.
  EFI_USB_INTERFACE_DESCRIPTOR interface = {};
  if (device.DeviceClass == 0 && !EFI_ERROR(usb.UsbGetInterfaceDescriptor(&usb, &interface))) {
    device.DeviceClass = interface.InterfaceClass;
    device.DeviceSubClass = interface.InterfaceSubClass;
    device.DeviceProtocol = interface.InterfaceProtocol;
  }
  const auto matches = [](uint16_t want, uint16_t have, uint16_t any) {
    return want == any || want == have;
  };
  return matches(wanted.VendorId, device.IdVendor, kAnyUsbId) &&
         matches(wanted.ProductId, device.IdProduct, kAnyUsbId) &&
         matches(wanted.DeviceClass, device.DeviceClass, kAnyUsbClass) &&
         matches(wanted.DeviceSubClass, device.DeviceSubClass, kAnyUsbClass) &&
         matches(wanted.DeviceProtocol, device.DeviceProtocol, kAnyUsbClass);
}

std::u16string ReadUsbSerialNumber(EFI_USB_IO_PROTOCOL& usb, uint8_t string_index) {
  uint16_t* languages = nullptr;
  uint16_t size = 0;
  char16_t* text = nullptr;
  if (string_index == 0 || EFI_ERROR(usb.UsbGetSupportedLanguages(&usb, &languages, &size)) ||
      size < sizeof *languages ||
      EFI_ERROR(usb.UsbGetStringDescriptor(&usb, languages[0], string_index, &text))) {
    return {};
  }
  return PoolPtr<char16_t>(text).get();
}

bool MatchesUsbNode(EFI_HANDLE handle, const DevicePathNode& node) {
  auto* usb = HandleProtocol<EFI_USB_IO_PROTOCOL>(handle);
  EFI_USB_DEVICE_DESCRIPTOR device = {};
  if (!usb || EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device))) return false;

  if (const auto wanted = node.As<USB_CLASS_DEVICE_PATH>()) {
    return MatchesUsbClass(*usb, device, *wanted);
  }
  const auto wanted = node.As<USB_WWID_DEVICE_PATH>();
  return wanted && wanted->VendorId == device.IdVendor && wanted->ProductId == device.IdProduct &&
         TextInField(node.body().subspan(sizeof *wanted)) ==
             ReadUsbSerialNumber(*usb, device.StrSerialNumber);
}

// Searches the file systems of one device after another for a removable-media loader.
class LoaderSearch {
 public:
  // Looks at the device's own file system and those of its partitions.
  bool FindsOn(EFI_HANDLE device) {
    const std::optional<DevicePath> device_path = DevicePath::OfHandle(device);
    if (!device_path) return false;
    for (EFI_HANDLE file_system : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
      const std::optional<DevicePath> path = DevicePath::OfHandle(file_system);
      if (!path || !path->StartsWith(*device_path)) continue;
      EFI_HANDLE image = nullptr;
      const EFI_STATUS status = LoadBootImage(path->AppendFile(kRemovableMediaLoader), image);
      if (!EFI_ERROR(status)) {
        gBS->UnloadImage(image);
        best_ = file_system;
        return true;
      }
      if (IsRefusedBySecureBoot(status) && !best_) best_ = file_system;
    }
    return false;
  }

  // Failing a usable loader, one that is refused: the user must learn why the medium does not boot.
  EFI_HANDLE best() const { return best_; }

 private:
  EFI_HANDLE best_ = nullptr;
};

}  // namespace

std::optional<DevicePath> BuildFileDevicePath(EFI_HANDLE file_system, std::u16string_view file) {
  const std::optional<DevicePath> path = DevicePath::OfHandle(file_system);
  if (!path) return std::nullopt;
  return path->AppendFile(file);
}

EFI_STATUS LoadBootImage(const DevicePath& path, EFI_HANDLE& image) {
  EFI_HANDLE loaded = nullptr;
  const EFI_STATUS status = gBS->LoadImage(true, gImageHandle, path.get(), nullptr, 0, &loaded);
  // An image that may not be started is in memory all the same.
  if (status == EFI_SECURITY_VIOLATION && loaded) gBS->UnloadImage(loaded);
  if (!EFI_ERROR(status)) image = loaded;
  return status;
}

bool IsHardDriveShortForm(const DevicePath& path) { return path.get()->Kind == kHardDriveNode; }

std::optional<DevicePath> ExpandHardDriveDevicePath(const DevicePath& path) {
  if (!IsHardDriveShortForm(path)) return std::nullopt;
  const auto wanted = path.Find<HARDDRIVE_DEVICE_PATH>();
  if (!wanted) return std::nullopt;

  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    const auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
    if (!block_io || !block_io->Media->LogicalPartition) continue;
    const std::optional<DevicePath> full = DevicePath::OfHandle(handle);
    if (!full || full->empty()) continue;
    const auto partition = full->nodes().back().As<HARDDRIVE_DEVICE_PATH>();
    if (partition && IsSamePartition(*partition, *wanted)) return full->Append(path.Slice(1));
  }
  return std::nullopt;
}

EFI_HANDLE FindPartitionWithLoader(const DevicePath& disk) {
  DevicePath rest;
  EFI_HANDLE handle = disk.Locate(EFI_BLOCK_IO_PROTOCOL::kGuid, &rest);
  LoaderSearch search;
  if (handle && rest.empty()) search.FindsOn(handle);
  return search.best();
}

EFI_HANDLE FindUsbShortFormFileSystem(const DevicePath& path) {
  const NodeKind kind = path.get()->Kind;
  if (kind != kUsbClassNode && kind != kUsbWwidNode) return nullptr;

  const DevicePathNode node = path.nodes().front();
  LoaderSearch search;
  for (EFI_HANDLE device : LocateHandles<EFI_USB_IO_PROTOCOL>()) {
    if (MatchesUsbNode(device, node) && search.FindsOn(device)) break;
  }
  return search.best();
}
