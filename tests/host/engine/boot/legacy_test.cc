// Legacy groups: pairing them with their options, editing and saving them, and ranking devices.

#include "core/boot/legacy_bios.h"
#include "core/boot/legacy_order.h"
#include "core/boot/menu.h"
#include "core/boot/order.h"
#include "engine/boot/deletion.h"
#include "engine/boot/launch.h"
#include "engine/special_controls.h"
#include "forms/actions.h"
#include "forms/option_lists.h"
#include "forms/values.h"
#include "tests/host/core/boot/boot_fixture.h"

namespace {

using testing::ElementsAre;
using Groups = std::vector<LEGACY_DEV_ORDER_GROUP>;

constexpr uint16_t kNone = BBS_UNPRIORITIZED_ENTRY;

std::vector<uint8_t> Value(const Groups& groups) {
  std::vector<uint8_t> value;
  for (const auto& group : groups) group.AppendTo(value);
  return value;
}

// Three hard disks (0 to 2) as option 1, a CD drive (3) as option 2 and a UEFI option 3.
class LegacyOrder : public BootFixture {
 protected:
  void SetUp() override {
    BootFixture::SetUp();
    for (uint16_t port = 0; port < 4; ++port) {
      bios_.AddDevice(port < 3 ? BBS_HARDDISK : BBS_CDROM, sim::AddDevice(SataDiskPath(port)));
    }
    PutGroupOption(1, BBS_HARDDISK);
    PutGroupOption(2, BBS_CDROM);
    PutOption(3, u"UEFI");
    PutOrder({3, 1, 2});
    PutGroups(Value({{BBS_CDROM, {3}}, {BBS_HARDDISK, {0, 1, 2}}}));
  }

  static void PutGroupOption(uint16_t number, uint16_t type) {
    PutOption(number, u"Group", 1, DevicePath().AppendNode(BBS_BBS_DEVICE_PATH{type}).bytes());
  }
  static void PutGroups(std::vector<uint8_t> value) {
    sim::PutVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, std::move(value));
  }
  static std::vector<uint8_t> StoredGroups() {
    return sim::VariableValue(kLegacyDevOrderName, kLegacyDevOrderGuid);
  }
  static std::vector<uint8_t> DisabledPaths() {
    return sim::VariableValue(kDisabledDevsName, kBootManagerGuid);
  }
  // The row of one place on the page of the hard disks.
  static FORM_CONTROL Row(uint16_t place) {
    for (uint16_t n = 0; FindLegacyGroup(n); ++n) {
      if (FindLegacyGroup(n)->number == 1) SelectLegacyGroup(n);
    }
    FORM_CONTROL row = MakeOneOf(kVarLegacyDevOrder, 2 * place);
    BuildLegacyGroupOptions(row, place);
    return row;
  }

  sim::LegacyBios& bios_ = sim::InstallLegacyBios();
};

TEST_F(LegacyOrder, GroupsFollowBootOrderAndWhatHasNoPartnerIsDropped) {
  PutGroupOption(4, BBS_USB);
  PutGroups(Value({{BBS_CDROM, {3}}, {BBS_FLOPPY, {0}}, {BBS_HARDDISK, {0xFF02, 200, 1, 0}}}));
  PowerOn();
  EXPECT_THAT(StoredOrder(), ElementsAre(3, 1, 2));
  EXPECT_EQ(StoredGroups(), Value({{BBS_HARDDISK, {2, 1, 0}}, {BBS_CDROM, {3}}}));
  EXPECT_EQ(ReadVariable<uint16_t>(u"LegacyDev", kLegacyDevOrderGuid), 2);
  EXPECT_EQ(CountBootMenuEntries(), 5);
  EXPECT_EQ(GetBootOptionName(*FindBootOption(1)), u"USB SATA Device 2 HDD");
  EXPECT_EQ(DeleteBootOption(1), EFI_UNSUPPORTED);
}

TEST_F(LegacyOrder, ADamagedVariableChangesNothing) {
  const std::vector<uint8_t> good = StoredGroups();
  const std::vector<uint8_t> disabled = ToBytes(SataDiskPath(1).bytes());
  sim::PutVariable(kDisabledDevsName, kBootManagerGuid, disabled);
  for (const uint8_t length : {0, 7, 10, 200}) {
    std::vector<uint8_t> damaged = good;
    damaged[12] = length;
    PutGroups(damaged);
    PowerOn();
    EXPECT_EQ(StoredGroups(), damaged);
    EXPECT_THAT(StoredOrder(), ElementsAre(3, 1, 2));
    EXPECT_FALSE(IsLegacyGroupEnabled(*FindBootOption(1)));
    EXPECT_EQ(SaveSetupVariables(), EFI_SUCCESS);
    EXPECT_EQ(StoredGroups(), damaged);
    EXPECT_EQ(DisabledPaths(), disabled);
    EXPECT_EQ(ToBytes(WorkingVariableCache[kVarLegacyDevOrder].bytes()), damaged);
  }
}

TEST_F(LegacyOrder, ALaunchRanksTheRemainingGroupsAndTheMenuPutsItsChoiceFirst) {
  PowerOn();
  const Numbers order = StoredOrder();
  LaunchBootOption(2, std::span(order).subspan(2));
  EXPECT_THAT(bios_.Priorities(), ElementsAre(kNone, kNone, kNone, 0));
  LaunchBootOption(1);
  EXPECT_THAT(bios_.Priorities(), ElementsAre(0, 1, 2, kNone));

  bios_.table[1].BootPriority = BBS_LOWEST_PRIORITY;
  EXPECT_EQ(BootFromMenuEntry(3), EFI_DEVICE_ERROR);
  EXPECT_THAT(bios_.Priorities(), ElementsAre(1, BBS_LOWEST_PRIORITY, 0, 2));
  EXPECT_GE(bios_.boots, 3u);
}

TEST_F(LegacyOrder, AnEditSurvivesSavingAndTheNextPowerOn) {
  PowerOn();
  SetControlNumber(Row(0), 2);
  SetControlNumber(Row(1), BootDisabledMarker);
  SetVariableCacheNumber(kVarBootOrder, 0, 2, 2);  // The CD drive goes first.
  EXPECT_EQ(GetAdjacentLegacyDevice(Row(0), false), 0);
  EXPECT_EQ(GetAdjacentLegacyDevice(Row(1), false), 0);
  EXPECT_EQ(GetAdjacentLegacyDevice(Row(1), true), 2);
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);

  const auto saved = Value({{BBS_CDROM, {3}}, {BBS_HARDDISK, {2, 0, 0xFF01}}});
  EXPECT_EQ(StoredGroups(), saved);
  EXPECT_EQ(DisabledPaths(), ToBytes(SataDiskPath(1).bytes()));
  EXPECT_EQ(GetControlNumber(Row(2)), BootDisabledMarker);

  PowerOn();
  EXPECT_EQ(StoredGroups(), saved);
  EXPECT_TRUE(IsBootMenuEntryDisabled(3));
  LaunchBootOption(1);
  EXPECT_THAT(bios_.Priorities(), ElementsAre(1, BBS_DO_NOT_BOOT_FROM, 0, kNone));

  // A device whose handle has no path adds none.
  bios_.table[1].DeviceHandle = nullptr;
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_EQ(StoredGroups(), saved);
  EXPECT_TRUE(DisabledPaths().empty());
}

TEST_F(LegacyOrder, AGroupWithoutEnabledDevicesSaysSoAndDefaultsBringThemBack) {
  PowerOn();
  for (int i = 0; i < 3; ++i) SetControlNumber(Row(0), BootDisabledMarker);
  EXPECT_EQ(GetBootOptionName(*FindBootOption(1)), u"Disabled in BBS Order");
  EXPECT_FALSE(IsLegacyGroupEnabled(*FindBootOption(1)));

  EXPECT_NE(ReorderLegacyDevOrder(Value({{BBS_CDROM, {3}}})), EFI_SUCCESS);
  EXPECT_EQ(ReorderLegacyDevOrder(Value({{BBS_CDROM, {3}}, {BBS_HARDDISK, {1, 0, 2}}})),
            EFI_SUCCESS);
  EXPECT_EQ(ToBytes(WorkingVariableCache[kVarLegacyDevOrder].bytes()),
            Value({{BBS_HARDDISK, {1, 0, 2}}, {BBS_CDROM, {3}}}));
}

TEST_F(LegacyOrder, AWriteOutsideTheCurrentGroupIsRefused) {
  PowerOn();
  EXPECT_FALSE(ConvertLegacyGroupValue(1, 6));
  Row(0);
  EXPECT_TRUE(ConvertLegacyGroupValue(1, 6));
  EXPECT_FALSE(ConvertLegacyGroupValue(1, 4));
  EXPECT_FALSE(ConvertLegacyGroupValue(1, 12));
}

TEST_F(LegacyOrder, DevicesAreDescribedByTheirLastBusNode) {
  std::vector<HDD_INFO> drives(1);
  drives[0].IdentifyDrive[1][76] = 0x4;
  const auto node = [](NodeKind kind, std::vector<uint8_t> body) {
    return SataDiskPath(9).AppendNode(kind, body);
  };
  const struct {
    DevicePath path;
    uint16_t index;
    const char16_t* text;
  } cases[] = {
      {node(kAtapiNode, {0, 1, 0, 0}), 2, u"SATA 1"},
      {node(kAtapiNode, {1, 0, 0, 0}), 0, u"Secondary Master"},
      {node(kAtapiNode, {0, 1, 0, 0}), 4, u"Primary Slave"},
      {node(kScsiNode, {3, 0, 4, 0}), 0, u"SCSI 3 LUN 4"},
      {node(kScsiNode, {3}), 0, u"USB SATA Device 9"},
      {node(kUsbClassNode, {0, 0, 0, 0, 8, 0, 0}), 0, u"USB 8h - Mass Storage Device"},
      {node(kMacAddressNode, {0x52, 0x54, 0, 1, 2, 0xAB}), 0, u"Mac: 52:54:00:01:02:AB"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(LegacyDeviceDescription(sim::AddDevice(test.path), test.index, drives), test.text);
  }
}

}  // namespace
