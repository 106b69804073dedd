// "LegacyDevOrder", the disabled devices, the options of the legacy groups and the default order.

#include "core/boot/legacy_order.h"

#include "forms/defaults.h"
#include "platform/variable.h"
#include "tests/fuzz/boot_machine.h"
#include "tests/fuzz/fuzz.h"
#include "tests/host/firmware/booting.h"
#include "tests/host/firmware/firmware.h"

namespace {

constexpr struct {
  const char16_t* name;
  EFI_GUID vendor;
} kVariables[] = {
    {kLegacyDevOrderName, kLegacyDevOrderGuid}, {kDisabledDevsName, kBootManagerGuid},
    {u"Boot0001", kGlobalVariableGuid},         {u"Boot0002", kGlobalVariableGuid},
    {u"BootOrder", kGlobalVariableGuid},
};

fuzz::Bytes GroupOption(uint16_t type, uint16_t port) {
  ByteWriter paths;
  paths.Bytes(DevicePath().AppendNode(BBS_BBS_DEVICE_PATH{type}).bytes());
  paths.Bytes(fuzz::DiskPath(port).bytes());
  return sim::LoadOption(LOAD_OPTION_ACTIVE, u"Group", paths.bytes());
}

}  // namespace

void fuzz::SetUp() { SetUpBootMachine(); }

std::vector<fuzz::Bytes> fuzz::Seeds() {
  Bytes groups;
  LEGACY_DEV_ORDER_GROUP{BBS_CDROM, {3}}.AppendTo(groups);
  LEGACY_DEV_ORDER_GROUP{BBS_HARDDISK, {0, 1, 0xFF02}}.AppendTo(groups);
  return {Join({groups, DiskPath(2).bytes(), GroupOption(BBS_HARDDISK, 0),
                GroupOption(BBS_CDROM, 3), AsBytes(0x00020001), groups})};
}

void fuzz::Run(ByteSpan input) {
  const std::vector<Bytes> parts = Split(input, std::size(kVariables) + 1);
  for (size_t i = 0; i < std::size(kVariables); ++i) {
    if (!parts[i].empty()) sim::PutVariable(kVariables[i].name, kVariables[i].vendor, parts[i]);
  }
  UseBootVariables();
  ReorderLegacyDevOrder(ResortDefaultLegacyOrder(parts.back()).bytes());
}
