// A legacy BIOS that offers the SATA disk (0) and the stick (1) as the hard-disk group Boot0080.
// Its boot logs the priorities that it was given, and fails.

#include "platform/uefi/legacy_bios.h"

#include "platform/debug.h"
#include "platform/uefi/image.h"
#include "platform/variable.h"
#include "tests/system/drivers/whole_disk.h"

namespace {

constexpr EFI_GUID kLegacyOrderGuid = Guid("A56074DB-65FE-45F7-BD21-2D2BDD8E9652");

BBS_TABLE table[2];

EFI_LEGACY_BIOS_PROTOCOL legacy_bios = {
    .LegacyBoot =
        [](auto...) {
          DebugPrint("Legacy: disk %x, stick %x\n", uint16_t{table[0].BootPriority},
                     uint16_t{table[1].BootPriority});
          return EFI_DEVICE_ERROR;
        },
    .GetBbsInfo =
        [](auto*, uint16_t* drive_count, HDD_INFO**, uint16_t* count, BBS_TABLE** devices) {
          *drive_count = 0;
          *count = std::size(table);
          *devices = table;
          return EFI_SUCCESS;
        },
};

void CreateIfAbsent(const char16_t* name, const EFI_GUID& vendor, ByteSpan value) {
  if (!ReadVariableToBuffer(name, vendor)) WriteVariable(name, vendor, kStoredRuntime, value);
}

void PublishGroup() {
  const DevicePath path = DevicePath().AppendNode(BBS_BBS_DEVICE_PATH{BBS_HARDDISK});
  ByteWriter option;
  option.U32(LOAD_OPTION_ACTIVE).U16(static_cast<uint16_t>(path.bytes().size()));
  option.TerminatedText(u"Hard Drive").Bytes(path.bytes());
  CreateIfAbsent(u"Boot0080", kGlobalVariableGuid, option.bytes());

  constexpr uint16_t kLengthAndDevices[] = {6, 0, 1};
  CreateIfAbsent(u"LegacyDevOrder", kLegacyOrderGuid,
                 ByteWriter().U32(BBS_HARDDISK).Bytes(BytesOf(kLengthAndDevices)).bytes());
}

}  // namespace

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  BBS_TABLE* entry = table;
  for (const NodeKind bus : {kSataNode, kUsbNode}) {
    *entry++ = {.BootPriority = BBS_UNPRIORITIZED_ENTRY,
                .DeviceType = BBS_HARDDISK,
                .DeviceHandle = FindWholeDisk(bus)};
  }
  PublishGroup();
  return InstallProtocol(&legacy_bios);
}
