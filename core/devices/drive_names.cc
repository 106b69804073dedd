#include "core/devices/drive_names.h"

#include <algorithm>

#include "core/boot/options.h"
#include "core/boot/short_paths.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/ranges.h"
#include "platform/text.h"
#include "platform/uefi/block.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/file.h"
#include "platform/uefi/pci.h"

namespace {

// Controller names.

// The drivers that opened the protocol for the child, or without one to drive the controller.
std::vector<EFI_HANDLE> ManagingDrivers(EFI_HANDLE controller, const EFI_GUID& protocol,
                                        EFI_HANDLE child) {
  std::vector<EFI_HANDLE> drivers;
  for (const auto& entry : OpenersOfProtocol(controller, protocol)) {
    const bool manages = child ? (entry.Attributes & EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER) &&
                                     entry.ControllerHandle == child
                               : (entry.Attributes & EFI_OPEN_PROTOCOL_BY_DRIVER);
    if (manages) drivers.push_back(entry.AgentHandle);
  }
  return drivers;
}

std::optional<std::u16string> AskForName(EFI_COMPONENT_NAME2_PROTOCOL* names,
                                         std::initializer_list<const char*> languages,
                                         EFI_HANDLE controller, EFI_HANDLE child) {
  for (const char* language : languages) {
    const char16_t* name = nullptr;
    if (!EFI_ERROR(names->GetControllerName(names, controller, child, language, &name)) && name) {
      return name;
    }
  }
  return std::nullopt;
}

constexpr size_t kMaxModelLength = 99;

const EFI_BLOCK_IO_MEDIA* MediaOf(EFI_HANDLE handle) {
  const auto* block_io = handle ? HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle) : nullptr;
  return block_io ? block_io->Media : nullptr;
}

DevicePath Parent(const DevicePath& path) { return path.Slice(0, path.nodes().size() - 1); }

// Some controller above the disk may know it as its child.
std::optional<std::u16string> FindDiskName(EFI_HANDLE disk) {
  std::optional<std::u16string> name = GetControllerName(disk, nullptr).name;
  DevicePath path = DevicePath::OfHandle(disk).value_or(DevicePath());
  while (!name && !path.empty()) {
    path = Parent(path);
    EFI_HANDLE controller = path.Locate(EFI_DEVICE_PATH_PROTOCOL::kGuid);
    if (controller) name = GetControllerName(controller, disk).name;
  }
  return name;
}

// --- The board's SATA wiring ---

// Vendor and device ids, as the first dword of the configuration space has them.
constexpr uint32_t kChipsetSataIds[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022};
constexpr uint32_t kProcessorSataIds[] = {0x79011022, 0x79041022};

constexpr uint8_t kChipsetPortOfChannel[] = {0, 1, 4, 5, 2, 3, 6, 7};
constexpr uint32_t kPortCount = std::size(kChipsetPortOfChannel);

// Where a controller with straight port numbers may sit, and which channel goes to the M.2 slot.
constexpr struct {
  uint8_t device;
  uint8_t function;
  bool any_id;
  uint8_t m2_channel;
} kProcessorControllers[] = {{0x11, 0, true, 1}, {0, 2, false, 3}, {0, 0, false, 1}};

uint32_t ReadPciId(const DevicePath& path) {
  EFI_HANDLE controller = path.Locate(EFI_PCI_IO_PROTOCOL::kGuid);
  auto* pci = controller ? HandleProtocol<EFI_PCI_IO_PROTOCOL>(controller) : nullptr;
  uint32_t id = 0;
  return pci && !EFI_ERROR(pci->Pci.Read(pci, EfiPciIoWidthUint32, 0, 1, &id)) ? id : 0;
}

uint8_t AhciModePort(const PCI_DEVICE_PATH& controller, uint32_t id, uint32_t channel) {
  if (channel >= kPortCount) return kNoSataPort;
  if (controller.Device == 0 && controller.Function == 1 && Contains(kChipsetSataIds, id)) {
    return kChipsetPortOfChannel[channel];
  }
  for (const auto& place : kProcessorControllers) {
    if (controller.Device == place.device && controller.Function == place.function &&
        (place.any_id || Contains(kProcessorSataIds, id))) {
      return channel == place.m2_channel ? kM2Port : static_cast<uint8_t>(channel);
    }
  }
  return kNoSataPort;
}

// --- Short texts of nodes ---

std::u16string HardDriveText(const HARDDRIVE_DEVICE_PATH& drive) {
  constexpr uint8_t kMbrSignature = 1;
  constexpr uint8_t kGuidSignature = 2;
  const uint32_t partition = drive.PartitionNumber;
  ByteReader signature(drive.Signature);
  switch (drive.SignatureType) {
    case kMbrSignature:
      return Format(u"HD(Part%d,Sig%08X)", partition, signature.U32());
    case kGuidSignature:
      return Format(u"HD(Part%d,Sig%g)", partition, signature.Read<EFI_GUID>());
    default:
      return Format(u"HD(Part%d,MBRType=%02x,SigType=%02x)", partition, drive.MBRType,
                    drive.SignatureType);
  }
}

// Nothing for a node that is unknown or too short for its kind.
std::optional<std::u16string> KnownNodeText(const DevicePathNode& node) {
  if (node.kind.type == DevicePathType::kAcpi || node.kind.type == DevicePathType::kEnd) return u"";
  if (node.kind == kFilePathNode) return TextInField(node.body());
  if (const auto drive = node.As<HARDDRIVE_DEVICE_PATH>()) return HardDriveText(*drive);
  if (const auto pci = node.As<PCI_DEVICE_PATH>()) {
    return Format(u"PCI(%X|%X)\\", pci->Device, pci->Function);
  }
  if (const auto ata = node.As<ATAPI_DEVICE_PATH>()) {
    return Format(u"ATA(%s,%s)\\", ata->PrimarySecondary ? u"Sec" : u"Pri",
                  ata->SlaveMaster ? u"Sl" : u"Ma");
  }

  // The other known nodes begin with a GUID, or with one or two numbers of equal width.
  constexpr uint8_t kGuidField = sizeof(EFI_GUID);
  static constexpr struct {
    const char16_t* format;
    NodeKind kind;
    uint8_t width;
    uint8_t count;
  } kTexts[] = {
      {u"Pccard(Socket %x)\\", kPcCardNode, 1, 1},
      {u"VenHw(%g)\\", kHardwareVendorNode, kGuidField, 1},
      {u"SCSI(%x,%x)\\", kScsiNode, 2, 2},
      {u"USB(%x,%x)\\", kUsbNode, 1, 2},
      {u"VenMsg(%g)\\", kMessagingVendorNode, kGuidField, 1},
      {u"CDROM(Entry%x)\\", kCdromNode, 4, 1},
      {u"VenMedia(%g)\\", kMediaVendorNode, kGuidField, 1},
  };
  for (const auto& text : kTexts) {
    if (node.kind != text.kind || node.body().size() < size_t{text.width} * text.count) continue;
    ByteReader in(node.body());
    if (text.width == kGuidField) return Format(text.format, in.Read<EFI_GUID>());
    const uint64_t first = LoadUnsigned(in.Bytes(text.width));
    return Format(text.format, first, LoadUnsigned(in.Bytes(text.width)));
  }
  return std::nullopt;
}

}  // namespace

EFI_HANDLE TrimToWholeDisk(EFI_HANDLE handle) {
  const EFI_BLOCK_IO_MEDIA* media = MediaOf(handle);
  if (!media || !media->LogicalPartition) return handle;

  DevicePath path = DevicePath::OfHandle(handle).value_or(DevicePath());
  while (media && !path.empty()) {
    path = Parent(path);
    EFI_HANDLE parent = path.Locate(EFI_BLOCK_IO_PROTOCOL::kGuid);
    media = MediaOf(parent);
    if (media && !media->LogicalPartition) return parent;
  }
  return handle;
}

std::u16string GetBlockDeviceSizeText(const DevicePath& path) {
  constexpr uint32_t kUnknownBlockSize = 0xFFFF;
  constexpr unsigned kMegabyteShift = 20;
  const auto* media = MediaOf(TrimToWholeDisk(path.Locate(EFI_BLOCK_IO_PROTOCOL::kGuid)));
  if (!media || !media->MediaPresent || media->BlockSize == kUnknownBlockSize) return {};
  return Format(u" (%dMB) ", media->BlockSize * (media->LastBlock + 1) >> kMegabyteShift);
}

std::u16string GetDeviceSizeSuffix(const DevicePath& path) {
  for (const NodeKind bus : {kAtapiNode, kUsbNode, kSataNode, kNvmeNode, kLegacyDriveNode}) {
    if (path.Find(bus)) return GetBlockDeviceSizeText(path);
  }
  return {};
}

std::u16string_view TrimTrailingBlanks(std::u16string_view text) {
  return text.substr(0, text.find_last_not_of(u' ') + 1);
}

std::u16string GetDriveModelName(EFI_HANDLE disk) {
  const std::u16string name = FindDiskName(TrimToWholeDisk(disk)).value_or(u"");
  return std::u16string(TrimTrailingBlanks(std::u16string_view(name).substr(0, kMaxModelLength)));
}

uint8_t IdeModePort(const PCI_DEVICE_PATH& controller, uint32_t channel, uint32_t device) {
  constexpr uint8_t kSecondIdeFunction = 5;
  constexpr uint64_t kPortsPerFunction = 4;
  constexpr uint64_t kIdePortCount = 6;
  const uint64_t port = uint64_t{device} * 2 + channel +
                        (controller.Function == kSecondIdeFunction ? kPortsPerFunction : 0);
  return port < kIdePortCount ? static_cast<uint8_t>(port) : kNoSataPort;
}

uint8_t ChipsetPort(uint32_t channel) {
  return channel < kPortCount ? kChipsetPortOfChannel[channel] : kNoSataPort;
}

uint8_t GetSataPortNumber(EFI_HANDLE disk) {
  const std::optional<DevicePath> path = DevicePath::OfHandle(disk);
  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk);
  uint32_t channel = 0;
  uint32_t device = 0;
  if (!path || !info || EFI_ERROR(info->WhichIde(info, &channel, &device))) return kNoSataPort;

  std::optional<PCI_DEVICE_PATH> controller;
  std::optional<NodeKind> bus;
  for (const DevicePathNode& node : path->nodes()) {
    if (node.kind == kPciNode) controller = node.As<PCI_DEVICE_PATH>();
    if (node.kind.type == DevicePathType::kMessaging) bus = node.kind;
  }
  if (!controller || !bus || bus == kNvmeNode) return kNoSataPort;
  return bus == kAtapiNode ? IdeModePort(*controller, channel, device)
                           : AhciModePort(*controller, ReadPciId(*path), channel);
}

std::optional<std::u16string> BuildDriveOptionName(const DevicePath& short_path,
                                                   const std::u16string& name) {
  const std::optional<DevicePath> path = ExpandHardDriveDevicePath(short_path);
  if (!path) return std::nullopt;
  if (!path->Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid)) {
    return Format(u"%s (Drive not present)", name);
  }
  EFI_HANDLE partition = path->Locate(EFI_BLOCK_IO_PROTOCOL::kGuid);
  EFI_HANDLE disk = TrimToWholeDisk(partition);
  if (disk == partition) return std::nullopt;

  const std::u16string model = GetDriveModelName(disk);
  switch (const uint8_t port = GetSataPortNumber(disk)) {
    case kNoSataPort:
      return model.empty() ? name : Format(u"%s (%s)", name, model);
    case kM2Port:
      return Format(u"%s (M.2: %s)", name, model);
    default:
      return Format(u"%s (SATA6G_%d: %s)", name, port + 1, model);
  }
}

void RefreshDriveOptionNames() {
  for (BOOT_OPTION& option : BootOptions) {
    if (auto name = BuildDriveOptionName(option.path, option.description)) {
      option.name = std::move(*name);
    }
  }
}

std::u16string DevicePathToShortText(const DevicePath& path) {
  constexpr size_t kMaxLength = 511;
  std::u16string text;
  for (const DevicePathNode& node : path.nodes()) {
    const std::u16string piece = KnownNodeText(node).value_or(
        Format(u"DevicePath(Type %x, SubType %x)", node.kind.type, node.kind.sub_type));
    if (text.size() + piece.size() > kMaxLength) break;
    text += piece;
  }
  return text;
}

ControllerName GetControllerName(EFI_HANDLE controller, EFI_HANDLE child) {
  using Names = EFI_COMPONENT_NAME2_PROTOCOL;
  ControllerName result;
  for (const EFI_GUID& protocol : ProtocolsOnHandle(controller)) {
    // Its users are the partition and file system drivers, which know nothing of the device.
    if (protocol == EFI_DISK_IO_PROTOCOL::kGuid) continue;
    for (EFI_HANDLE driver : ManagingDrivers(controller, protocol, child)) {
      result.child_matched = child != nullptr;
      auto* names = HandleProtocol<Names>(driver);
      auto* old_names = static_cast<Names*>(HandleProtocol(driver, Names::kFirstEditionGuid));
      if (!names && !old_names) continue;
      result.name = names ? AskForName(names, {"en-US", "en"}, controller, child)
                          : AskForName(old_names, {"eng"}, controller, child);
      return result;
    }
  }
  return result;
}
