// The reference board's forms, as the engine sees them.
#include <gtest/gtest.h>

#include "core/form_tables.h"
#include "engine/variables/data_access.h"
#include "forms/actions.h"
#include "forms/build.h"
#include "forms/callbacks.h"
#include "forms/conditions.h"
#include "forms/defaults.h"
#include "forms/values.h"
#include "generated/board_forms.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocols/board_readings.h"
#include "platform/text.h"
#include "platform/uefi/driver_health.h"
#include "tests/host/firmware/board_forms.h"

namespace {

namespace forms = board::forms;

class BoardForms : public ::testing::Test {
 protected:
  // The forms are loaded before the variables are prepared. A failed assertion here makes
  // GoogleTest skip the body of the test.
  void SetUp() override {
    package_ = sim::LoadBoardForms();
    ASSERT_EQ(PrepareSetupVariables(), EFI_SUCCESS);
    InstallSetupDataAccessProtocol();
  }

  // Finds a control by the string ID of its prompt. The first match on a live page wins, in the
  // order of the table, so a prompt that is used twice gives the earlier control.
  static FORM_CONTROL& Control(EFI_STRING_ID prompt) {
    for (const FORM_PAGE& page : FormPageTable) {
      for (FORM_CONTROL* control : page.controls) {
        if (page.IsLive() && control->prompt_id == prompt) return *control;
      }
    }
    // A reference cannot stand for "not found", so a prompt that is missing ends the program.
    std::abort();
  }

  static CTL_CONDITION_STATE State(EFI_STRING_ID prompt) {
    return GetControlConditionState(Control(prompt));
  }

  EFI_HII_HANDLE package_ = nullptr;
};

std::string Hex(ByteSpan bytes) {
  std::string text;
  // Two digits for each byte keep the lengths apart: {1, 2} gives "0102" and {0x12} gives "12".
  for (const uint8_t byte : bytes) text += Format("%02x", byte);
  return text;
}

// One line for each page and control, with everything that does not depend on an address.
std::vector<std::string> DescribeDatabase() {
  std::vector<std::string> lines;
  for (const FORM_PAGE& page : FormPageTable) {
    if (!page.IsLive()) continue;
    lines.push_back(Format("page %d form %d title %d parent %d flags %x", page.number, page.form_id,
                           page.title_id, page.parent, page.flags));
    for (const FORM_CONTROL* control : page.controls) {
      // Opcodes point into the bytes of the control's block, which lie elsewhere after another
      // parse. The distance from the start of the block can be compared; a missing opcode gives 0.
      const auto offset = [control](IfrOpcode opcode) {
        return opcode ? opcode.address() - control->block->bytes.data() : 0;
      };
      // The number of the variable is printed as 0 for a control without storage, so that a value
      // without meaning cannot make two lines differ.
      lines.push_back(Format(
          "kind %d flags %x prompt %d help %d question %d variable %d/%d to %d at %d if %d = %a/%a",
          control->kind, control->flags, control->prompt_id, control->help_id, control->question_id,
          control->has_storage, control->has_storage ? control->variable : 0,
          control->destination_page, offset(control->opcode), offset(control->condition),
          Hex(control->standard_default), Hex(control->manufacturing_default)));
      for (const ControlDefault& each : control->defaults) {
        // Added to the line of the control itself, so a difference in its defaults shows up beside
        // its prompt and question.
        lines.back() += Format(" %d:%a", each.store_id, Hex(each.value));
      }
    }
  }
  return lines;
}

TEST_F(BoardForms, PrecompiledPagesEqualTheLiveParse) {
  // Taken as text before the tables are rebuilt below, since the rebuild replaces what it
  // describes.
  const std::vector<std::string> precompiled = DescribeDatabase();
  // Keeps the comparison from passing on two databases that are nearly empty.
  ASSERT_GT(precompiled.size(), 200u);
  ++SetupData().formsets[1].package_length;  // Makes the build distrust the precompiled pages.
  SetupData().pages[2].title_id = 0;         // Would show if it used them all the same.
  ASSERT_EQ(BuildFormDatabase(), EFI_SUCCESS);

  const std::vector<std::string> parsed = DescribeDatabase();
  // The loop indexes both lists with the same number, so different lengths must stop the test
  // here.
  ASSERT_EQ(parsed.size(), precompiled.size());
  for (size_t i = 0; i < parsed.size(); ++i) EXPECT_EQ(parsed[i], precompiled[i]);
}

TEST_F(BoardForms, StartAtTheirDefaultsWithNoRuleBroken) {
  for (VariableNumber number = 0; number < FormVariableTable.size(); ++number) {
    EXPECT_EQ(Hex(WorkingVariableCache[number].bytes()), Hex(StdDefaultsCache[number].bytes()))
        << Narrow(FormVariableTable[number].Name());
  }
  for (const FORM_CONTROL& control : FormControlPool) {
    // Relies on the order of the enumerators: a suppressed row, as that of the driver health is at
    // the start, lies below COND_INCONSISTENT and passes.
    EXPECT_LT(GetControlConditionState(control), COND_INCONSISTENT);
  }
}

TEST_F(BoardForms, ConditionsFollowTheSettings) {
  EXPECT_EQ(State(forms::STR_SATA_MODE), COND_NORMAL);
  EXPECT_EQ(State(forms::STR_HOT_PLUG), COND_NORMAL);
  // One setting has two effects: the mode stays in sight but is grayed, while hot plug disappears.
  SetControlNumber(Control(forms::STR_SATA_CONTROLLER), 0);
  EXPECT_EQ(State(forms::STR_SATA_MODE), COND_GRAYED);
  EXPECT_EQ(State(forms::STR_HOT_PLUG), COND_SUPPRESSED);

  const FORM_CONTROL& burst = Control(forms::STR_BURST_POWER);
  SetControlNumber(burst, 64);
  // The two rules are found by their position, as the first and second control after the burst
  // power on its page. A control inserted between them in the form would shift both lookups.
  EXPECT_EQ(GetControlConditionState(*GetPageControl(burst.page, burst.ordinal + 1)),
            COND_INCONSISTENT);
  EXPECT_EQ(GetControlConditionState(*GetPageControl(burst.page, burst.ordinal + 2)),
            COND_NO_SUBMIT);
}

TEST_F(BoardForms, DriverHealthIsOfferedOnlyWithSuchADriver) {
  EXPECT_EQ(State(forms::STR_DRIVER_HEALTH), COND_SUPPRESSED);
  EFI_DRIVER_HEALTH_PROTOCOL health = {};
  InstallProtocol(&health);
  // The cache is loaded again with the protocol in place, and the row is expected to appear after
  // that.
  LoadVariableCache();
  EXPECT_EQ(State(forms::STR_DRIVER_HEALTH), COND_NORMAL);
}

TEST_F(BoardForms, ASensorsRowShowsItsReadingAfterEachCallback) {
  // The rail reads 12096, which the row must show as "12.096 V". Other sensors read 0, so a
  // callback that asks for the wrong one does not give that text.
  HARDWARE_MONITOR_PROTOCOL monitor = {
      .GetVoltage = [](Sensor sensor) { return sensor == Sensor::kRail12V ? 12096 : 0; }};
  InstallProtocol(&monitor);
  const FORM_CONTROL& row = Control(forms::STR_RAIL_12V);
  CallControlCallback(row, row.question_id, ENGINE_CALLBACK_ACTION::kChange);
  EXPECT_EQ(GetHiiString(package_, forms::STR_RAIL_12V_VALUE), u"12.096 V");
  // The callback changes the string of the row and no setting, so a new reading must not count as
  // an unsaved change.
  EXPECT_FALSE(IsVariableChanged(kVarSetup));
}

TEST_F(BoardForms, TheAssetTagIsSavedThroughConfigAccess) {
  using Identity = forms::VarBoardIdentity;
  const FORM_CONTROL& tag = Control(forms::STR_ASSET_TAG);
  EXPECT_EQ(GetControlText(tag), u"VORN-0001");
  // The bytes are those of the view, without a terminating null, and TextInField must still give
  // back exactly this text.
  SetControlBytes(tag, BytesOf(std::u16string_view(u"Lab 7")));
  ASSERT_TRUE(EngineSaveChanges());
  // One routed configuration shows the way that the save took.
  EXPECT_EQ(sim::RoutedConfigs.size(), 1u);
  // Reads the stored variable rather than the cache, in which the new tag was already present
  // before the save.
  EXPECT_EQ(TextInField(sim::VariableValue(Identity::kName, Identity::kGuid)), u"Lab 7");
}

TEST_F(BoardForms, AProfileRestoresSettingsOnlyWhenItIsWholeAndForThisMachine) {
  const FORM_CONTROL& cores = Control(forms::STR_CORE_COUNT);
  // Takes the file by value, so each call hands over its own writable copy and the profile stays
  // as it was saved. Size and data go by address, as the same function returns them when it saves.
  const auto load = [](std::vector<uint8_t> file) {
    uint64_t size = file.size();
    void* data = file.data();
    return board::HandleProfile(ProfileAction::kLoad, &size, &data);
  };
  SetControlNumber(cores, 4);
  uint64_t size = 0;
  void* data = nullptr;
  board::HandleProfile(ProfileAction::kSave, &size, &data);
  // Copied out at once, so that the later calls do not depend on the buffer that the save
  // returned.
  const std::vector profile(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  // Differs from the 4 in the profile, so it can be told whether a load has changed the setting.
  SetControlNumber(cores, 2);

  std::vector<uint8_t> changed = profile;
  // A single flipped bit in the last byte is enough to be damage; the next case keeps just the
  // first six bytes.
  changed.back() ^= 1;
  EXPECT_EQ(load(changed), ProfileResult::kDamaged);
  EXPECT_EQ(load({profile.begin(), profile.begin() + 6}), ProfileResult::kDamaged);
  // The profile itself is whole now, so the refusal comes from the processor that CPUID reports.
  sim::hardware().cpuid[1] = {0x00800F00, 0, 0, 0};
  EXPECT_EQ(load(profile), ProfileResult::kOtherCpuFamily);
  // After three refused loads the setting is still 2, so none of them applied a part of the
  // profile.
  EXPECT_EQ(GetControlNumber(cores), 2u);

  // Takes away the other processor, so the machine is again the one that saved the profile.
  sim::hardware().cpuid.clear();
  EXPECT_EQ(load(profile), ProfileResult::kDone);
  EXPECT_EQ(GetControlNumber(cores), 4u);
}

}  // namespace
