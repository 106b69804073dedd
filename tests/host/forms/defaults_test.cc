/*
 * Checks how the working, standard and manufacturing caches are filled from stored variables, the
 * board's forms and the default stores. A test plants variables, loads the board's forms and then
 * calls `PrepareSetupVariables`, in that order, since the preparation reads what is there at the
 * time. The last test covers the sorting of a default legacy boot order on its own.
 */
#include "forms/defaults.h"

#include <gtest/gtest.h>

#include "core/boot/legacy_order.h"
#include "core/passwords.h"
#include "generated/board_forms.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "tests/host/firmware/board_forms.h"
#include "tests/host/firmware/devices.h"

namespace {

using board::forms::VarSetup;
using Bytes = std::vector<uint8_t>;

// Gives the words in the byte order of the host, as a variable holds them.
Bytes Words(std::vector<uint16_t> words) { return ByteWriter().Bytes(BytesOf(words)).Take(); }
Bytes ToBytes(const Buffer& buffer) { return {buffer.begin(), buffer.end()}; }

// Every stored byte is 9, so another value betrays its source. Byte 300 has no question: its
// standard default is 0, from the default store, while its manufacturing default stays at the
// stored 9 because that store was deleted. The manufacturing 0 for virtualization can therefore
// come from the forms alone.
TEST(Defaults, FormsOverrideStoredValuesAndDefaultStoresOverrideBoth) {
  constexpr size_t kByteWithoutQuestion = 300;
  sim::PutVariable(u"Setup", kSetupVariableGuid, Bytes(sizeof(SetupVariable), 9));
  sim::LoadBoardForms();
  DeleteVariable(u"MfgDefaults", kDefaultStoresGuid);
  ASSERT_EQ(PrepareSetupVariables(), EFI_SUCCESS);

  EXPECT_EQ(WorkingVariableCache[kVarSetup][VarSetup::virtualization], 9);
  EXPECT_EQ(StdDefaultsCache[kVarSetup][VarSetup::virtualization], 1);
  EXPECT_EQ(StdDefaultsCache[kVarSetup][kByteWithoutQuestion], 0);
  EXPECT_EQ(MfgDefaultsCache[kVarSetup][VarSetup::virtualization], 0);
  EXPECT_EQ(MfgDefaultsCache[kVarSetup][kByteWithoutQuestion], 9);
}

TEST(Defaults, FillInAMissingVariableAndBringTheDefaultBootOrder) {
  sim::PutVariable(u"BootOrder", kGlobalVariableGuid, Words({1, 2}));
  sim::PutVariable(u"DefaultBootOrder", kDefaultBootOrderGuid, Words({2, 1}));
  sim::LoadBoardForms();
  // Deleted after the forms are loaded, so the preparation itself has to supply the 3.
  DeleteVariable(u"Timeout", kGlobalVariableGuid);
  ASSERT_EQ(PrepareSetupVariables(), EFI_SUCCESS);

  EXPECT_EQ(ToBytes(WorkingVariableCache[kVarTimeout]), Words({3}));
  EXPECT_EQ(ToBytes(StdDefaultsCache[kVarBootOrder]), Words({2, 1}));
  EXPECT_TRUE(MfgDefaultsCache[kVarBootOrder].empty());
}

// The record was there before the board, which leaves it to the driver: what lies beyond it
// becomes zero, so the quiet-boot logo stays off.
TEST(Defaults, KeepThePasswordsAndPadAShortRecord) {
  using Record = board::forms::VarOLMKESTSetup;
  sim::PutVariable(Record::kName, Record::kGuid, Bytes(79, 'A'), kStoredBootOnly);
  sim::LoadBoardForms();
  ASSERT_EQ(PrepareSetupVariables(), EFI_SUCCESS);
  Bytes expected(79, 'A');
  // The added bytes are zero, as the padding of the record has to be.
  expected.resize(sizeof(PASSWORD_RECORD));
  EXPECT_EQ(sim::VariableValue(Record::kName, Record::kGuid), expected);

  ASSERT_EQ(LoadVariableDefaults(), EFI_SUCCESS);
  // Apart from this byte the defaults equal the stored record, so loading defaults does not wipe
  // the passwords.
  expected[Record::quiet_boot] = 1;
  EXPECT_EQ(ToBytes(StdDefaultsCache[kVarPasswords]), expected);
}

TEST(Defaults, SurviveAFailureOfAnyAllocation) {
  sim::LoadBoardForms();
  ASSERT_EQ(PrepareSetupVariables(), EFI_SUCCESS);
  bool ran_out = false;
  // Each round moves the armed failure further along. Results of single rounds do not matter, but
  // one has to run out of memory, or the sweep proved nothing.
  for (size_t passes = 0; passes < 250; ++passes) {
    sim::pool().fault.Arm(passes);
    ran_out |= LoadVariableDefaults() == EFI_OUT_OF_RESOURCES;
    // Works on whatever the load left behind, complete or not.
    LoadVariableCache(&StdDefaultsCache);
  }
  EXPECT_TRUE(ran_out);
}

// A group is a type in two words, a length in bytes that counts itself, and the device numbers:
// two devices give 2 + 2 * 2 = 6.
TEST(Defaults, TheLegacyOrderFollowsTheLiveGroups) {
  // Devices 0 and 1 are on USB.
  static BBS_TABLE table[5] = {};
  // Static because the lambda below captures nothing and could not reach a local table.
  table[0].DeviceHandle = table[1].DeviceHandle = sim::AddDevice(sim::UsbDrivePath());
  static EFI_LEGACY_BIOS_PROTOCOL bios = {
      .GetBbsInfo = [](auto*, uint16_t* drives, HDD_INFO**, uint16_t* count, BBS_TABLE** out) {
        *drives = 0;
        *count = std::size(table);
        *out = table;
        return EFI_SUCCESS;
      }};
  InstallProtocol(&bios);
  // Both later groups have type 2, so the type cannot tell them apart. The USB devices do: the
  // default's group 0, 1 goes where the live order has 1, 0, and its group 2, 3 where that has 3,
  // 2. Groups keep the live sequence, devices take the default one.
  const Bytes live = Words({1, 0, 4, 4, /**/ 2, 0, 6, 1, 0, /**/ 2, 0, 6, 3, 2});
  sim::PutVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, live);

  const struct {
    const char* what;
    Bytes default_order;
    Bytes result;
  } cases[] = {
      {"same groups", Words({2, 0, 6, 2, 3, /**/ 2, 0, 6, 0, 1, /**/ 1, 0, 4, 4}),
       Words({1, 0, 4, 4, /**/ 2, 0, 6, 0, 1, /**/ 2, 0, 6, 2, 3})},
      {"no USB group", Words({2, 0, 6, 200, 3, /**/ 3, 0, 6, 0, 1, /**/ 1, 0, 4, 4}), live},
      {"another size", Words({1, 0, 4, 4}), {}},
      {"a group runs past the end",
       Words({2, 0, 6, 2, 3, /**/ 2, 0, 6, 0, 1, /**/ 1, 0, 8, 4}),
       {}},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(ToBytes(ResortDefaultLegacyOrder(each.default_order)), each.result) << each.what;
  }
}

}  // namespace
