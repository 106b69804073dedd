/*
 * Keeps a block of Boot#### variables in step with the file systems that are present, and can also
 * start a default loader straight from a drive. A refresh matches stored options to drives by
 * device path, deletes the options whose drive is gone, and gives the free numbers to drives that
 * have none. The boot order is edited in memory along the way and written once at the end, if it
 * changed.
 */
#include <algorithm>

#include "board/boot_manager/steps.h"
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/firmware.h"
#include "platform/text.h"
#include "platform/uefi/file.h"
#include "platform/uefi/image.h"
#include "platform/variable.h"

namespace board {
namespace {

// The board's own option numbers. It never touches an option outside them.
constexpr uint16_t kFirstOption = 0x1000;
// The numbers run from 0x1000 to 0x100F. Drives beyond the free numbers get no option.
constexpr uint16_t kOptionCount = 16;

struct Drive {
  DevicePath path;
  EFI_HANDLE handle;
};

// Fixed disks first.
std::vector<Drive> FindDrives() {
  std::vector<Drive> drives;
  // The first pass takes the paths without a USB node, so optical drives also come ahead of USB
  // ones. A handle without a path is left out.
  for (const bool on_usb : {false, true}) {
    for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
      const std::optional<DevicePath> path = DevicePath::OfHandle(handle);
      if (path && path->Find(kUsbNode).has_value() == on_usb) drives.push_back({*path, handle});
    }
  }
  return drives;
}

std::u16string VolumeLabel(EFI_HANDLE handle) {
  auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (EFI_ERROR(file_system->OpenVolume(file_system, &root))) return {};
  // Zeroed, so that a GetInfo that writes nothing yields an empty label, and the description is
  // then the kind alone.
  alignas(EFI_FILE_SYSTEM_INFO) uint8_t info[128] = {};
  size_t size = sizeof info;
  root->GetInfo(root, &EFI_FILE_SYSTEM_INFO::kGuid, &size, info);
  root->Close(root);
  return TextInField(ByteSpan(info).subspan(sizeof(EFI_FILE_SYSTEM_INFO)));
}

std::u16string Describe(const Drive& drive) {
  const char16_t* kind = drive.path.Find(kUsbNode)     ? u"USB Drive"
                         : drive.path.Find(kCdromNode) ? u"Optical Drive"
                                                       : u"Hard Disk";
  const std::u16string label = VolumeLabel(drive.handle);
  return label.empty() ? kind : Format(u"%s (%s)", kind, label);
}

std::u16string OptionName(uint16_t number) { return Format(u"Boot%04X", number); }

std::optional<DevicePath> PathOfOption(ByteSpan option) {
  ByteReader in(option);
  // The path's size stands ahead of the description but its bytes come after it, so the text has
  // to be read past first.
  in.U32();  // Attributes
  const uint16_t path_size = in.U16();
  in.TerminatedText();
  return DevicePath::Parse(in.Bytes(path_size));
}

EFI_STATUS WriteOption(uint16_t number, const Drive& drive) {
  const ByteSpan path = drive.path.bytes();
  ByteWriter option;
  option.U32(LOAD_OPTION_ACTIVE)
      .U16(static_cast<uint16_t>(path.size()))
      .TerminatedText(Describe(drive))
      .Bytes(path);
  return WriteVariable(OptionName(number).c_str(), kGlobalVariableGuid, kStoredRuntime,
                       option.bytes());
}

std::vector<uint16_t> ReadBootOrder() {
  const Buffer stored = ReadVariableToBuffer(u"BootOrder", kGlobalVariableGuid);
  std::vector<uint16_t> order(stored.size() / sizeof(uint16_t));
  CopyBytes(WritableBytesOf(order), stored.bytes());
  return order;
}

}  // namespace

void RefreshBootOptions() {
  const std::vector<uint16_t> stored_order = ReadBootOrder();
  std::vector<uint16_t> order = stored_order;
  std::vector<Drive> unlisted = FindDrives();
  std::vector<uint16_t> free_numbers;

  for (uint16_t number = kFirstOption; number < kFirstOption + kOptionCount; ++number) {
    const Buffer option = ReadVariableToBuffer(OptionName(number).c_str(), kGlobalVariableGuid);
    const std::optional<DevicePath> path = PathOfOption(option.bytes());
    // The erase both answers whether the drive is there and takes it off the list. A second option
    // with the same path therefore finds no drive and is deleted as a duplicate.
    const bool drive_is_present =
        std::erase_if(unlisted, [&](const Drive& drive) { return drive.path == path; }) != 0;
    if (drive_is_present) continue;
    if (option) DeleteVariable(OptionName(number).c_str(), kGlobalVariableGuid);
    // Done even when the variable did not exist, which clears a stale number out of the order.
    std::erase(order, number);
    free_numbers.push_back(number);
  }

  for (size_t i = 0; i < std::min(unlisted.size(), free_numbers.size()); ++i) {
    // A number joins the order only once its variable is written, so a failed write leaves no
    // dangling entry.
    if (!EFI_ERROR(WriteOption(free_numbers[i], unlisted[i]))) order.push_back(free_numbers[i]);
  }
  if (order != stored_order)
    WriteVariable(u"BootOrder", kGlobalVariableGuid, kStoredRuntime, BytesOf(order));
}

void BootFirstLoader() {
  for (const Drive& drive : FindDrives()) {
    const DevicePath loader = drive.path.AppendFile(u"\\EFI\\BOOT\\BOOTX64.EFI");
    EFI_HANDLE image = nullptr;
    if (EFI_ERROR(gBS->LoadImage(true, gImageHandle, loader.get(), nullptr, 0, &image))) continue;
    DebugPrint("Board: no setup driver; starting %s\n", loader.ToText());
    SignalEventGroup(kReadyToBootEventGroup);
    // A loader that returns lets the loop go on to the next drive.
    gBS->StartImage(image, nullptr, nullptr);
  }
}

}  // namespace board
