#include "core/boot/legacy_bios.h"

#include <algorithm>

#include "core/devices/drive_names.h"
#include "core/hii_strings.h"
#include "generated/strings.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/uefi/block.h"

EFI_LEGACY_BIOS_PROTOCOL* LegacyBios = nullptr;

namespace {

constexpr size_t kMaxNameLength = 50;

// A number in a device path node, counted from the node's header.
struct Field {
  uint8_t offset = 0;
  uint8_t width = 0;
};

// The messaging nodes whose description is a format with up to two of their fields.
constexpr struct NodeText {
  uint8_t sub_type;
  EFI_STRING_ID format;
  Field first = {};
  Field second = {};
} kNodeTexts[] = {
    {2, STR_DEVICE_SCSI, {4, 2}, {6, 2}},
    {3, STR_DEVICE_FIBRE_CHANNEL, {8, 8}, {16, 8}},
    {4, STR_DEVICE_1394},
    {5, STR_DEVICE_USB, {4, 1}},
    {6, STR_DEVICE_I2O, {4, 4}},
    {9, STR_DEVICE_INFINIBAND, {40, 8}},
    {10, STR_DEVICE_VENDOR},
    {12, STR_DEVICE_IPV4, {12, 2}},
    {13, STR_DEVICE_IPV6, {36, 2}},
    {14, STR_DEVICE_UART, {8, 8}},
    {17, STR_DEVICE_LOGICAL_UNIT, {4, 1}},
    {18, STR_DEVICE_SATA_PORT, {4, 2}},
    {19, STR_DEVICE_ISCSI, {8, 8}},
};

constexpr struct {
  uint16_t type;
  EFI_STRING_ID name;
} kTypeNames[] = {
    {BBS_FLOPPY, STR_BBS_FLOPPY},         {BBS_HARDDISK, STR_BBS_HARD_DISK},
    {BBS_CDROM, STR_BBS_CDROM},           {BBS_USB, STR_BBS_USB},
    {BBS_EMBED_NETWORK, STR_BBS_NETWORK}, {BBS_BEV_DEVICE, STR_BBS_BEV},
};

// The table begins with the floppy; then each IDE channel has two entries.
bool IsSataDrive(uint16_t bbs_index, std::span<const HDD_INFO> drives) {
  constexpr size_t kSataCapabilitiesWord = 76;
  constexpr uint16_t kSataGenerations = 0x6;
  if (bbs_index == 0 || (bbs_index - 1u) / 2 >= drives.size()) return false;
  const size_t drive = bbs_index - 1u;
  const uint16_t capabilities = drives[drive / 2].IdentifyDrive[drive % 2][kSataCapabilitiesWord];
  return capabilities != 0xFFFF && (capabilities & kSataGenerations);
}

std::u16string DescribeAtapi(const ATAPI_DEVICE_PATH& node, bool sata) {
  constexpr EFI_STRING_ID kPositions[] = {STR_DEVICE_PRIMARY_MASTER, STR_DEVICE_PRIMARY_SLAVE,
                                          STR_DEVICE_SECONDARY_MASTER, STR_DEVICE_SECONDARY_SLAVE};
  const size_t position = node.PrimarySecondary * 2u + node.SlaveMaster;
  if (position >= std::size(kPositions)) return {};
  return Format(GetHiiString(sata ? STR_DEVICE_SATA : kPositions[position]), position);
}

std::u16string DescribeUsbClass(uint8_t device_class) {
  constexpr uint8_t kPhysicalClass = 5;
  constexpr uint8_t kMassStorageClass = 8;
  const EFI_STRING_ID format = device_class == kPhysicalClass      ? STR_DEVICE_USB_PHYSICAL
                               : device_class == kMassStorageClass ? STR_DEVICE_USB_STORAGE
                                                                   : STR_DEVICE_USB_CLASS;
  return Format(GetHiiString(format), device_class);
}

std::u16string DescribeMacAddress(const DevicePathNode& node) {
  constexpr size_t kEthernetAddressSize = 6;
  std::string address;
  for (const uint8_t byte : ByteReader(node.body()).Bytes(kEthernetAddressSize)) {
    address += Format(address.empty() ? "%02X" : ":%02X", byte);
  }
  return Format(GetHiiString(STR_DEVICE_MAC), address);
}

std::u16string DescribeByTable(const DevicePathNode& node) {
  const auto* text = std::ranges::find(kNodeTexts, node.kind.sub_type, &NodeText::sub_type);
  if (text == std::end(kNodeTexts)) return {};
  ByteReader in(node.bytes);
  const auto read = [&](Field field) {
    in.Seek(field.offset);
    return LoadUnsigned(in.Bytes(field.width));
  };
  const uint64_t first = read(text->first);
  const uint64_t second = read(text->second);
  return in.ok() ? Format(GetHiiString(text->format), first, second) : std::u16string();
}

std::u16string DescribeNode(const DevicePathNode& node, bool sata) {
  if (node.kind.type != DevicePathType::kMessaging) return {};
  if (const auto atapi = node.As<ATAPI_DEVICE_PATH>()) return DescribeAtapi(*atapi, sata);
  if (const auto usb = node.As<USB_CLASS_DEVICE_PATH>()) return DescribeUsbClass(usb->DeviceClass);
  return node.kind == kMacAddressNode ? DescribeMacAddress(node) : DescribeByTable(node);
}

// The description that the device's option ROM left in real-mode memory.
std::optional<std::u16string> ReadRomDescription(const BBS_TABLE& device) {
  const uint64_t address = device.DescStringSegment * 16u + device.DescStringOffset;
  if (address == 0) return std::nullopt;
  std::u16string text;
  while (text.size() < kMaxNameLength) {
    const uint8_t character = hw::Read8(address + text.size());
    if (character == 0) break;
    text += character;
  }
  return text;
}

std::u16string DescribeByPlaceAndType(const BbsInfo& bbs, uint16_t bbs_index) {
  const BBS_TABLE& device = bbs.table[bbs_index];
  const std::u16string unknown = GetHiiString(STR_BBS_UNKNOWN);
  std::u16string type = unknown;
  for (const auto& known : kTypeNames) {
    if (known.type == device.DeviceType) type = GetHiiString(known.name);
  }
  const std::u16string place = LegacyDeviceDescription(device.DeviceHandle, bbs_index, bbs.drives);
  return Format(u"%s %s", place.empty() ? unknown : place, type).substr(0, kMaxNameLength);
}

// A drive that only an option ROM serves has no handle in the table. Its Block I/O names it.
std::optional<DevicePath> FindDevicePath(const BBS_TABLE& device) {
  if (auto own = DevicePath::OfHandle(device.DeviceHandle)) return own;
  if (device.DeviceType == BBS_CDROM) return std::nullopt;

  for (EFI_HANDLE handle : LocateHandles<EFI_BLOCK_IO_PROTOCOL>()) {
    std::optional<DevicePath> path = DevicePath::OfHandle(handle);
    const auto drive = path ? path->Find<LEGACY_DRIVE_DEVICE_PATH>() : std::nullopt;
    if (drive && drive->Bus == device.Bus && drive->Device == device.Device &&
        drive->Function == device.Function && drive->DriveNumber == device.AssignedDriveNumber) {
      return path;
    }
  }
  return std::nullopt;
}

}  // namespace

EFI_STATUS LocateLegacyBios() {
  if (!LegacyBios) LegacyBios = LocateProtocol<EFI_LEGACY_BIOS_PROTOCOL>();
  return LegacyBios ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS GetBbsInfo(BbsInfo& info) {
  if (const EFI_STATUS status = LocateLegacyBios(); EFI_ERROR(status)) return status;
  uint16_t drive_count = 0;
  HDD_INFO* drives = nullptr;
  uint16_t device_count = 0;
  BBS_TABLE* devices = nullptr;
  const EFI_STATUS status =
      LegacyBios->GetBbsInfo(LegacyBios, &drive_count, &drives, &device_count, &devices);
  if (!EFI_ERROR(status)) info = {{devices, device_count}, {drives, drive_count}};
  return status;
}

std::u16string LegacyDeviceDescription(EFI_HANDLE device, uint16_t bbs_index,
                                       std::span<const HDD_INFO> drives) {
  const std::optional<DevicePath> path = DevicePath::OfHandle(device);
  if (!path) return {};
  std::u16string description;
  for (const DevicePathNode& node : path->nodes()) {
    const std::u16string text = DescribeNode(node, IsSataDrive(bbs_index, drives));
    if (!text.empty()) description = text.substr(0, kMaxNameLength);
  }
  return description;
}

std::u16string BuildLegacyDeviceName(const BbsInfo& bbs, uint16_t bbs_index) {
  const BBS_TABLE& device = bbs.table[bbs_index];
  const std::optional<std::u16string> from_rom = ReadRomDescription(device);
  std::u16string name = from_rom ? *from_rom : DescribeByPlaceAndType(bbs, bbs_index);

  const std::optional<DevicePath> path = FindDevicePath(device);
  const std::u16string size = path ? GetDeviceSizeSuffix(*path) : std::u16string();
  if (size.empty()) return name;
  return Format(u"%s %s ", TrimTrailingBlanks(name), size).substr(0, kMaxNameLength - 1);
}
