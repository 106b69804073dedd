// The option lists: reading them, normalising the orders, editing, deleting and saving.

#include "core/boot/deletion.h"
#include "core/boot/hot_keys.h"
#include "core/boot/order.h"
#include "core/boot/order_edit.h"
#include "core/boot/variable_names.h"
#include "engine/boot/deletion.h"
#include "engine/post/boot_flow_table.h"
#include "forms/actions.h"
#include "platform/board_variables.h"
#include "tests/host/core/boot/boot_fixture.h"

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class BootOptionList : public BootFixture {
 protected:
  static Numbers Listed(const std::vector<BOOT_OPTION>& options = BootOptions) {
    Numbers numbers;
    for (const BOOT_OPTION& option : options) numbers.push_back(option.number);
    return numbers;
  }
  static void Place(size_t position, uint16_t number) {
    SetVariableCacheNumber(kVarBootOrder, 2 * position, 2, number);
  }
  static void PutThreeOptions() {
    PutOption(1, u"One");
    PutOption(2, u"Two");
    PutOption(3, u"Three");
    PutOrder({3, 2, 1});
  }

  const std::vector<uint8_t> plain_ = sim::LoadOption(1, u"Plain", FilePath(u"a").bytes());
};

TEST_F(BootOptionList, TakesOnlyWellNamedGlobalVariablesAndEachNumberOnce) {
  for (const char16_t* name : {u"Boot0001", u"BOOT000A", u"Boot000a", u"boot00ff", u"Boot001",
                               u"Boot00001", u"BootXYZW", u"Driver0003"}) {
    sim::PutVariable(name, kGlobalVariableGuid, plain_);
  }
  sim::PutVariable(u"Boot0005", kBoardFormsetGuid, plain_);
  sim::PutVariable(std::u16string(200, 'x'), kGlobalVariableGuid, {1});
  PowerOn();
  EXPECT_THAT(Listed(), UnorderedElementsAre(0x1, 0xA, 0xFF));
  EXPECT_THAT(Listed(DriverOptions), ElementsAre(3));
  EXPECT_THAT(StoredOrder(u"DriverOrder"), ElementsAre(3));
}

TEST_F(BootOptionList, RefusesEveryTruncationAndEveryLyingLength) {
  for (size_t size = 0; size < plain_.size(); ++size) {
    EXPECT_FALSE(ParseLoadOption(1, ByteSpan(plain_).first(size))) << size;
  }
  const std::vector<uint8_t> no_end = {4, 4, 4, 0};
  const std::vector<uint8_t> zero_length = {4, 4, 0, 0, 0x7F, 0xFF, 4, 0};
  EXPECT_FALSE(ParseLoadOption(1, sim::LoadOption(1, u"x", no_end, DevicePath().bytes())));
  EXPECT_FALSE(ParseLoadOption(1, sim::LoadOption(1, u"x", zero_length)));

  const std::vector<uint8_t> data = {1, 2, 3};
  const auto good = ParseLoadOption(1, sim::LoadOption(9, u"x", FilePath(u"a").bytes(), data));
  ASSERT_TRUE(good);
  EXPECT_TRUE(good->active() && good->hidden());
  EXPECT_EQ(good->path, FilePath(u"a"));
  EXPECT_EQ(good->optional_data, data);
}

TEST_F(BootOptionList, NamesAStorageOptionWithTheSizeOfItsWholeDisk) {
  const DevicePath partition = SataDiskPath(0).Append(PartitionNode(1, 7));
  sim::AddBlockDevice(SataDiskPath(0), 1'000'215'216);
  sim::AddBlockDevice(partition, 2048, true);
  PutOption(1, u"Disk   ", 1, partition.AppendFile(u"a").bytes());
  PutOption(2, u"Gone ", 1, SataDiskPath(1).bytes());
  PowerOn();
  EXPECT_EQ(FindBootOption(1)->name, u"Disk (488386MB) ");
  EXPECT_EQ(FindBootOption(2)->name, u"Gone ");
}

TEST_F(BootOptionList, NormalisesTheOrderAndChoosesAFreeMarker) {
  PutOption(1, u"Unlisted");
  PutOption(0xFFFE, u"Disabled", 0);
  PutOption(0xFFFF, u"Listed twice");
  PutOrder({0xFFFE, 0xFFFF, 77, 0xFFFF});
  PowerOn();
  EXPECT_THAT(StoredOrder(), ElementsAre(0xFFFF, 1, 0xFFFE));
  EXPECT_THAT(CachedBootOrder(), ElementsAre(0xFFFF, 1, 0xFFFD));
  EXPECT_EQ(ReadVariable<uint16_t>(u"BootManager", kBootManagerGuid), 3);
}

TEST_F(BootOptionList, LeavesTheOrderAloneWhenTheWalkBreaksOff) {
  PutThreeOptions();
  gRT->GetNextVariableName = [](auto...) { return EFI_DEVICE_ERROR; };
  PowerOn();
  EXPECT_THAT(StoredOrder(), ElementsAre(3, 2, 1));
}

TEST_F(BootOptionList, TheOneOptionFlowReadsOnlyTheFirstEntry) {
  PutThreeOptions();
  WriteBootFlow(BootFlow::kOneOption);
  PowerOn();
  EXPECT_THAT(Listed(), ElementsAre(3));
  EXPECT_THAT(StoredOrder(), ElementsAre(3, 2, 1));
}

TEST_F(BootOptionList, AHotKeyCountsOnlyWhileItsOptionIsUnchanged) {
  PutThreeOptions();
  const std::vector<uint8_t> option = sim::VariableValue(u"Boot0003", kGlobalVariableGuid);
  uint32_t crc = 0;
  gBS->CalculateCrc32(option.data(), option.size(), &crc);
  const auto shift_f9 = ByteWriter().U32(0x40000100).U32(crc).U16(3).U16(SCAN_F9).U16(0).Take();
  sim::PutVariable(u"Key0001", kGlobalVariableGuid, shift_f9);
  sim::PutVariable(u"Key0002", kGlobalVariableGuid, {shift_f9.begin(), shift_f9.end() - 1});
  sim::PutVariable(u"KeyABCDE", kGlobalVariableGuid, shift_f9);
  sim::PutVariable(u"BootOptionSupport", kGlobalVariableGuid, {0, 1, 0, 0}, 6);

  RegisterBootHotKeys();
  EXPECT_THAT(BootHotKeys, ElementsAre(testing::FieldsAre(SCAN_F9, 0, 0x80000003, 3)));
  EXPECT_EQ(ReadVariable<uint32_t>(u"BootOptionSupport", kGlobalVariableGuid), 0x101u);
  PowerOn();
  EXPECT_EQ(BootHotKeys.size(), 1u);

  PutOption(3, u"Rewritten");
  PowerOn();
  EXPECT_TRUE(BootHotKeys.empty());
}

TEST(PlaceInOrder, NeverListsAnEntryTwice) {
  constexpr uint16_t kOff = 0xFFFF;
  const struct {
    Numbers before;
    size_t position;
    uint16_t entry;
    Numbers after;
  } cases[] = {
      {{3, 1, 2}, 1, 2, {3, 2, 1}},
      {{3, 1, 2}, 1, 1, {3, 1, 2}},
      {{3, 1, 2}, 0, kOff, {1, 2, kOff}},
      {{3, kOff, kOff}, 2, 1, {3, 1, kOff}},
      {{3, 1, 2, kOff}, 3, 3, {1, 2, 3, kOff}},
      {{3, 1, kOff}, 0, 2, {2, 1, kOff}},
  };
  for (auto test : cases) {
    PlaceInOrder(test.before, test.position, test.entry, kOff);
    EXPECT_EQ(test.before, test.after);
  }
}

TEST_F(BootOptionList, SavingStoresTheEditedOrderAndWhichOptionsAreActive) {
  PutThreeOptions();
  PutOption(4, u"Hidden", LOAD_OPTION_ACTIVE | LOAD_OPTION_HIDDEN);
  PowerOn();
  const EventCounter changed(BOOT_ORDER_CHANGED_EVENT);
  const EventCounter saved(AFTER_SAVE_EVENT);
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_EQ(changed.count(), 0);

  Place(0, BootDisabledMarker);
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_THAT(StoredOrder(), ElementsAre(2, 1, 4, 3));
  EXPECT_FALSE(IsStoredActive(3));
  EXPECT_TRUE(IsStoredActive(1) && IsStoredActive(2) && IsStoredActive(4));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(saved.count(), 2);

  Place(3, 3);
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_TRUE(IsStoredActive(3));
}

TEST_F(BootOptionList, SavingWithoutACachedOrderDisablesNothing) {
  PutThreeOptions();
  PowerOn();
  WorkingVariableCache.Entry(kVarBootOrder) = Buffer();
  EXPECT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_THAT(StoredOrder(), ElementsAre(3, 2, 1));
  EXPECT_TRUE(IsStoredActive(1));
}

TEST_F(BootOptionList, SavingReportsOnlyLostChangesAndSparesOtherDriversValues) {
  const VariableNumber edited = AddVariable(u"Edited", kBoardFormsetGuid);
  AddVariable(u"Untouched", kBoardFormsetGuid);
  sim::PutVariable(u"Untouched", kBoardFormsetGuid, {1});
  sim::PutVariable(u"Setup", kSetupVariableGuid, {1});
  sim::state().write_protected = {u"Setup"};
  PowerOn();
  sim::PutVariable(u"Untouched", kBoardFormsetGuid, {2});
  EXPECT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_THAT(sim::VariableValue(u"Untouched", kBoardFormsetGuid), ElementsAre(2));

  SetVariableCacheNumber(kVarSetup, 0, 1, 5);
  SetVariableCacheNumber(edited, 0, 1, 6);
  EXPECT_EQ(SaveSetupVariables(), EFI_WRITE_PROTECTED);
  EXPECT_THAT(sim::VariableValue(u"Edited", kBoardFormsetGuid), ElementsAre(6));
}

TEST_F(BootOptionList, ADeletedOptionIsGoneOnlyAfterSaving) {
  PutThreeOptions();
  PowerOn();
  EXPECT_EQ(DeleteBootOption(9), EFI_NOT_FOUND);
  ASSERT_EQ(DeleteBootOption(2), EFI_SUCCESS);
  EXPECT_THAT(messages, ElementsAre(u"Boot Option Deleted Successfully"));
  EXPECT_THAT(CachedBootOrder(), ElementsAre(3, 1));
  EXPECT_EQ(GetVariableCacheNumber(kVarBootOptionCount, 0, 2), 2u);
  EXPECT_TRUE(sim::FindVariable(u"Boot0002", kGlobalVariableGuid));

  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  PowerOn();
  EXPECT_FALSE(sim::FindVariable(u"Boot0002", kGlobalVariableGuid));
  EXPECT_THAT(StoredOrder(), ElementsAre(3, 1));
}

TEST_F(BootOptionList, DeletingADisabledOptionTakesItsMarkerAndADiscardBringsItBack) {
  PutThreeOptions();
  PutOption(2, u"Two", 0);
  PowerOn();
  ASSERT_EQ(DeleteBootOption(2), EFI_SUCCESS);
  EXPECT_THAT(CachedBootOrder(), ElementsAre(3, 1));

  RestoreDeletedOptions();
  LoadVariableCache();
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_THAT(StoredOrder(), ElementsAre(3, 1, 2));
  EXPECT_TRUE(sim::FindVariable(u"Boot0002", kGlobalVariableGuid));
}

TEST_F(BootOptionList, DeletingTheOnlyDriverOptionRemovesTheOrderToo) {
  sim::PutVariable(u"driver000a", kGlobalVariableGuid, plain_);
  PowerOn();
  ASSERT_EQ(DeleteDriverOption(10), EFI_SUCCESS);
  ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
  EXPECT_FALSE(sim::FindVariable(u"driver000a", kGlobalVariableGuid));
  EXPECT_FALSE(sim::FindVariable(u"DriverOrder", kGlobalVariableGuid));
}

}  // namespace
