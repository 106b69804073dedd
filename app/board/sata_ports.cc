// Which drive is on which of the board's SATA ports.

#include <algorithm>
#include <array>

#include "app/board/board_info.h"
#include "core/devices/drive_names.h"
#include "core/hii_strings.h"
#include "engine/board_functions.h"
#include "generated/strings.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocols/board_readings.h"
#include "platform/uefi/block.h"
#include "platform/uefi/pci.h"

namespace {

// --- The wiring ---

// A device and function on some bus.
struct PciSlot {
  uint8_t device;
  uint8_t function;

  bool operator==(const PciSlot&) const = default;
};

struct Processor {
  uint32_t signature;
  PciSlot chipset_link;
  // Its own controller is on bus 0, or else this function of device 0 behind the bridge there.
  PciSlot own_path;
  std::optional<uint8_t> own_function;
  uint8_t m2_channel;
};

constexpr Processor kProcessors[] = {
    {0x00660F00, {2, 4}, {0x11, 0}, std::nullopt, 1},
    {0x00800F00, {1, 3}, {8, 1}, 2, 3},
    {0x00810F00, {1, 2}, {8, 2}, 0, 1},
};

// As SATA_PORT_MAP_PROTOCOL numbers them.
constexpr PciSlot kBridges[] = {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 1}, {1, 2},
                                {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {3, 1}, {3, 2},
                                {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 1}};

struct Controller {
  uint8_t bus;
  PciSlot slot;
};

Controller BehindBridge(PciSlot bridge, uint8_t function) {
  constexpr uint16_t kSecondaryBus = 0x19;
  return {hw::Read8(hw::PciAddress(0, bridge.device, bridge.function, kSecondaryBus)),
          {0, function}};
}

// SATA_PORT_MAP_PROTOCOL::kNoBridge when the board does not say.
uint8_t ChipsetBridgeIndex() {
  const auto* ports = LocateProtocol<SATA_PORT_MAP_PROTOCOL>();
  return ports != nullptr && ports->map != nullptr ? ports->map->chipset_bridge
                                                   : SATA_PORT_MAP_PROTOCOL::kNoBridge;
}

std::optional<Controller> ChipsetController(const DevicePath& path) {
  constexpr uint8_t kSataFunction = 1;
  const bool is_add_on = static_cast<uint8_t>(ClassifyStorageController(path)) != 0;
  const uint8_t bridge = ChipsetBridgeIndex();
  if (is_add_on || bridge >= std::size(kBridges)) return std::nullopt;
  return BehindBridge(kBridges[bridge], kSataFunction);
}

Controller OwnController(const Processor& cpu) {
  return cpu.own_function ? BehindBridge(cpu.own_path, *cpu.own_function)
                          : Controller{0, cpu.own_path};
}

std::optional<uint8_t> ReadSubClass(const Controller& controller) {
  constexpr uint64_t kSubClass = 0x0A;
  const uint64_t address = uint64_t{controller.bus} << 24 | uint64_t{controller.slot.device} << 16 |
                           uint64_t{controller.slot.function} << 8 | kSubClass;
  auto* root = LocateProtocol<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>();
  uint8_t sub_class = 0;
  if (root == nullptr ||
      EFI_ERROR(root->Pci.Read(root, EfiPciIoWidthUint8, address, 1, &sub_class))) {
    return std::nullopt;
  }
  return sub_class;
}

// Beyond the board's ports for a drive that is on none of them.
uint32_t FindPort(const Processor& cpu, const DevicePath& path, EFI_DISK_INFO_PROTOCOL& disk) {
  constexpr uint8_t kIdeSubClass = 1;
  const std::optional<PCI_DEVICE_PATH> node = path.Find<PCI_DEVICE_PATH>();
  if (!node) return kNoSataPort;
  const PciSlot slot = {node->Device, node->Function};
  const bool on_chipset = slot == cpu.chipset_link;
  if (!on_chipset && slot != cpu.own_path) return kNoSataPort;

  const std::optional<Controller> controller =
      on_chipset ? ChipsetController(path) : OwnController(cpu);
  const std::optional<uint8_t> sub_class = controller ? ReadSubClass(*controller) : std::nullopt;
  uint32_t channel = 0;
  uint32_t device = 0;
  if (!sub_class || EFI_ERROR(disk.WhichIde(&disk, &channel, &device))) return kNoSataPort;

  if (sub_class == kIdeSubClass) return IdeModePort(*node, channel, device);
  if (on_chipset) return ChipsetPort(channel);
  return channel == cpu.m2_channel ? kM2Port : channel;
}

// --- What a drive says of itself ---

class DriveIdentity {
 public:
  static std::optional<DriveIdentity> Of(EFI_DISK_INFO_PROTOCOL& disk) {
    DriveIdentity identity;
    uint32_t size = sizeof identity.words_;
    const EFI_STATUS status = disk.Identify(&disk, identity.words_.data(), &size);
    if (status != EFI_BUFFER_TOO_SMALL) {
      return EFI_ERROR(status) ? std::nullopt : std::optional(identity);
    }
    Buffer larger = Buffer::Allocate(size);
    if (!larger || EFI_ERROR(disk.Identify(&disk, larger.data(), &size))) return std::nullopt;
    CopyBytes(WritableBytesOf(identity.words_), larger.bytes());
    return identity;
  }

  std::u16string Describe() const {
    constexpr uint64_t kTenthGigabyte = 100'000'000;
    if (words_[kConfiguration] & kAtapi) return Model() + u" ATAPI";
    const uint64_t tenths = Capacity() / kTenthGigabyte;
    return Format(u"%s (%d.%dGB)", Model(), tenths / 10, tenths % 10);
  }

 private:
  // Word numbers, each followed by its bits.
  static constexpr size_t kConfiguration = 0;
  static constexpr uint16_t kAtapi = 1 << 15;
  static constexpr size_t kModel = 27;
  static constexpr size_t kModelWords = 20;
  static constexpr size_t kSectors28 = 60;
  static constexpr size_t kCommandSets = 83;
  static constexpr uint16_t kHas48BitAddresses = 1 << 10;
  static constexpr size_t kSectors48 = 100;
  static constexpr size_t kSectorLayout = 106;
  static constexpr uint16_t kLongSectorsMask = 0xD000;
  static constexpr uint16_t kLongSectors = 0x5000;
  static constexpr size_t kWordsPerSector = 117;

  uint64_t Number(size_t first, size_t count) const {
    uint64_t number = 0;
    while (count-- > 0) number = number << 16 | words_[first + count];
    return number;
  }

  std::u16string Model() const {
    std::u16string model;
    for (const uint16_t pair : std::span(words_).subspan(kModel, kModelWords)) {
      model += {static_cast<char16_t>(pair >> 8), static_cast<char16_t>(pair & 0xFF)};
    }
    // Some drives pad the model with zeros in place of blanks: the name ends at the first.
    return std::u16string(
        TrimTrailingBlanks(std::u16string_view(model).substr(0, model.find(u'\0'))));
  }

  uint64_t Capacity() const {
    constexpr uint64_t kSectorSize = 512;
    if (!(words_[kCommandSets] & kHas48BitAddresses)) return Number(kSectors28, 2) * kSectorSize;
    const bool long_sectors = (words_[kSectorLayout] & kLongSectorsMask) == kLongSectors;
    return Number(kSectors48, 4) * (long_sectors ? 2 * Number(kWordsPerSector, 2) : kSectorSize);
  }

  std::array<uint16_t, 256> words_ = {};
};

// Empty for a port without a drive.
std::array<std::u16string, BOARD_GUI_PROFILE::kSataPorts> drives;

}  // namespace

void BuildSataPortTexts() {
  drives = {};
  const auto cpu =
      std::ranges::find(kProcessors, DesktopCpuSignature().value_or(0), &Processor::signature);
  if (cpu == std::end(kProcessors)) return;

  for (EFI_HANDLE handle : LocateHandles<EFI_DISK_INFO_PROTOCOL>()) {
    auto* disk = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
    const std::optional<DevicePath> path = DevicePath::OfHandle(handle);
    const uint32_t port = disk != nullptr && path ? FindPort(*cpu, *path, *disk) : kNoSataPort;
    if (port >= drives.size()) continue;
    if (const auto identity = DriveIdentity::Of(*disk)) drives[port] = identity->Describe();
  }
}

std::u16string GetSataPortText(size_t slot) {
  const std::u16string label = slot == kM2Port ? u"M.2: " : Format(u"SATA6G_%d: ", slot + 1);
  return kLabelColor + label + kValueColor +
         (drives[slot].empty() ? GetHiiString(STR_NOT_AVAILABLE) : drives[slot]);
}
