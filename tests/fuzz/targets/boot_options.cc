// Load options with their device paths, their order and a hot key: a part for each variable.

#include <zlib.h>

#include "platform/uefi/console.h"
#include "platform/variable.h"
#include "tests/fuzz/boot_machine.h"
#include "tests/fuzz/fuzz.h"
#include "tests/host/firmware/booting.h"
#include "tests/host/firmware/devices.h"
#include "tests/host/firmware/firmware.h"

namespace {

// Part i of the input becomes the variable with name i, so Variables must join its parts in this
// order.
constexpr const char16_t* kNames[] = {u"Boot0001", u"Key0000",    u"BootOrder",
                                      u"BootFFFF", u"Driver0001", u"DriverOrder"};

fuzz::Bytes Variables(const DevicePath& path) {
  constexpr uint32_t kControlAndOneKey = 0x40000200;
  const fuzz::Bytes option = sim::LoadOption(LOAD_OPTION_ACTIVE, u"One ", path.bytes(), AsBytes(1));
  ByteWriter key;
  // The key names its option by number, 1 for Boot0001, and by the checksum of the option's bytes,
  // so the option has to be built first. The last four bytes are the scan code and a zero
  // character.
  key.U32(kControlAndOneKey).U32(crc32_z(0, option.data(), option.size())).U16(1).U32(SCAN_F5);
  const fuzz::Bytes other = sim::LoadOption(0, u"Two", fuzz::DiskPath(1).bytes());
  // The orders are lists of 16-bit numbers, low byte first. 0xFFFF0001 is thus 0001 and then FFFF,
  // the two boot options of the seed, and the int 1 is 0001 and then 0000, which has no driver
  // option.
  return fuzz::Join({option, key.bytes(), AsBytes(0xFFFF0001), other, other, AsBytes(1)});
}

}  // namespace

void fuzz::SetUp() { SetUpBootMachine(); }

std::vector<fuzz::Bytes> fuzz::Seeds() {
  const DevicePath none;
  return {
      Variables(none.AppendNode(kPartition).AppendFile(u"\\a.efi")),
      Variables(DiskPath(0).AppendNode(kPartition)),
      Variables(DiskPath(0)),
      Variables(sim::UsbDrivePath()),
      Variables(none.AppendNode(USB_CLASS_DEVICE_PATH{}).AppendNode(ATAPI_DEVICE_PATH{})),
      Variables(none.AppendNode(USB_WWID_DEVICE_PATH{}).AppendNode(ACPI_HID_DEVICE_PATH{})),
      Variables(none.AppendNode(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH{})),
  };
}

void fuzz::Run(ByteSpan input) {
  const std::vector<Bytes> parts = Split(input, std::size(kNames));
  for (size_t i = 0; i < std::size(kNames); ++i) {
    // An empty part leaves its variable as SetUp had it, so an input can also try the absence of
    // one.
    if (!parts[i].empty()) sim::PutVariable(kNames[i], kGlobalVariableGuid, parts[i]);
  }
  UseBootVariables();
}
