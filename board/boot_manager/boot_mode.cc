// The emulator keeps no memory across a reset, so a capsule waits on disk, in the standard's
// folder.

#include "app/files/files.h"
#include "board/boot_manager/steps.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/variable.h"

namespace board {
namespace {

constexpr char16_t kOsIndications[] = u"OsIndications";
constexpr uint64_t kBootToSetup = 0x01;
constexpr uint64_t kCapsuleOnDisk = 0x04;
constexpr uint64_t kStartRecovery = 0x40;

struct CapsuleHob {
  EFI_HOB_GENERIC_HEADER header = {EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(CapsuleHob)};
  const uint8_t* base;
  uint64_t length;
};

// Each file is deleted, so that it is delivered once. Its content stays in memory for good.
std::vector<CapsuleHob> TakeCapsules() {
  const USB_VOLUME_LIST list = ScanFileSystemVolumes();
  std::vector<CapsuleHob> capsules;
  for (const USB_VOLUME_LIST::Volume& volume : list.volumes) {
    const std::u16string folder = volume.name + u"EFI\\UpdateCapsule\\";
    for (const DirectoryEntry& entry :
         ReadDirectoryEntries(list, folder, {}).value_or(DIRECTORY_LISTING())) {
      if (entry.is_directory) continue;
      File file =
          OpenVolumeFile(list, folder + entry.name, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE);
      if (!file) continue;
      Buffer content = ReadWholeFile(*file);
      const size_t length = content.size();
      capsules.push_back({.base = content.Release(), .length = length});
      DeleteFile(std::move(file));
    }
  }
  return capsules;
}

// Publishes a copy of the hand-off list, as the firmware's own has no room to grow.
void HandOff(EFI_BOOT_MODE mode, const std::vector<CapsuleHob>& capsules) {
  EFI_HOB_HANDOFF_INFO_TABLE first = *GetHobList();
  first.BootMode = mode;
  ByteWriter copy;
  copy.Write(first).Bytes(BytesOf(capsules));
  for (const EFI_HOB_GENERIC_HEADER* block = &GetHobList()->Header;
       block->HobType != EFI_HOB_TYPE_END_OF_HOB_LIST;) {
    const uint8_t* next = reinterpret_cast<const uint8_t*>(block) + block->HobLength;
    block = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(next);
    copy.Bytes({next, block->HobLength});
  }
  static std::vector<uint8_t> list = copy.Take();
  gBS->InstallConfigurationTable(&kHobListGuid, list.data());
  DebugPrint("Board: boot mode %02X with %d capsules\n", mode, capsules.size());
}

}  // namespace

void ChooseBootMode() {
  const uint64_t requests = ReadVariable<uint64_t>(kOsIndications, kGlobalVariableGuid).value_or(0);
  if ((requests & (kCapsuleOnDisk | kStartRecovery)) == 0) return;
  // With nothing to deliver there is no update to boot for: the rest of the requests stand.
  const std::vector<CapsuleHob> capsules =
      requests & kCapsuleOnDisk ? TakeCapsules() : std::vector<CapsuleHob>();
  const bool flash = !capsules.empty();
  const bool recovery = !flash && (requests & kStartRecovery) != 0;
  uint64_t remaining = requests & ~(kCapsuleOnDisk | kStartRecovery);
  // Both modes end in setup, which then opens the update utility.
  if (flash || recovery) remaining |= kBootToSetup;
  WriteVariable(kOsIndications, kGlobalVariableGuid, kStoredRuntime, AsBytes(remaining));
  if (flash) {
    HandOff(BOOT_ON_FLASH_UPDATE, capsules);
  } else if (recovery) {
    HandOff(BOOT_IN_RECOVERY_MODE, {});
  } else {
    DebugPrint("Board: no capsule to deliver\n");
  }
}

}  // namespace board
