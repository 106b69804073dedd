// The fan settings and their page, over the board's simulated controller.

#include <gtest/gtest.h>

#include "app/fan/curve_editor.h"
#include "app/fan/fan_settings.h"
#include "app/items/navigation.h"
#include "board/services/services.h"
#include "core/variables/cache.h"
#include "forms/defaults.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/protocols/chipset_register.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/firmware.h"
#include "toolkit/screen.h"

namespace {

using Five = std::array<uint32_t, 5>;
using Bytes = std::vector<int>;

// Reads consecutive registers of one bank. The values are kept as int so that expectations such as
// 0x80 | extra_slope can stand in braces without a narrowing error.
Bytes Registers(uint8_t bank, uint8_t first, int count) {
  Bytes values;
  for (uint8_t value = 0; count-- > 0; values.push_back(value)) {
    LocateProtocol<FAN_CONTROL_PROTOCOL>()->Read(bank, first++, &value);
  }
  return values;
}

// Refers to the cached variable, so tests can change the settings through it as well as read them.
// It must not be called before the variable is in the cache.
AerixVariable& Aerix() { return *FindCachedVariable<AerixVariable>(); }

class FanSettings : public SetupTest {
 protected:
  // Registers() and Aerix() use what they look up without a check, so the controller and the
  // variables have to be in place before a test body starts.
  void SetUp() override {
    Prepare();
    board::InstallFanController();
    PrepareSetupVariables();
    SyncFanVariables();
  }
};

TEST_F(FanSettings, CurvesAreBuiltFromTheVariablesAndPublished) {
  CHIPSET_REGISTER_PROTOCOL chipset = {.ReadMonitor8 =
                                           [](auto*, uint32_t, uint8_t* offset) {
                                             *offset = 10;
                                             // The same offset of 10 is reported whatever register
                                             // is asked for.
                                             return EFI_SUCCESS;
                                           },
                                       .Prepare = [](auto*) { return EFI_SUCCESS; }};
  InstallProtocol(&chipset);
  // No profile has the number 9, and the fan is expected to fall back to the standard mode.
  Aerix().cpu.profile = 9;
  // The lower point lies above the middle one, and the top is beyond the limit. The curve built
  // from them has the middle at 10, the lower point moved to 5, five degrees below it, and the top
  // held at 75.
  Aerix().cpu.lower_temperature[0] = 30;
  Aerix().cpu.middle_temperature[0] = 10;
  Aerix().cpu.top_temperature = 90;
  Aerix().chassis.control_mode = FanControlMode::kType1;
  // The set-up has already synchronized once. This second call is what builds the curves from the
  // values changed above.
  SyncFanVariables();

  const auto& [cpu, chassis] = *LocateProtocol<FAN_CURVE_DATA_PROTOCOL>();
  EXPECT_EQ(cpu.mode, FanMode::kStandard);
  EXPECT_EQ(cpu.curves[0].temperatures, (Five{20, 60, 65, 80, 90}));
  EXPECT_EQ(cpu.curves[1].temperatures, (Five{15, 50, 55, 70, 90}));
  EXPECT_EQ(cpu.curves[2].temperatures, (Five{30, 65, 70, 85, 90}));
  EXPECT_EQ(cpu.curves[4], (FAN_CURVE{{0, 5, 10, 75, 75}, {51, 51, 153, 255, 255}}));
  EXPECT_EQ(chassis.curves[0].temperatures, (Five{35, 70, 75, 80, 90}));
  // 153 is 60 percent of the full duty of 255, the least for this control mode.
  EXPECT_EQ(chassis.minimum_duty, 153);
}

TEST_F(FanSettings, FixedProfilesAreProgrammedByTheHeadersLayout) {
  ApplyFanProfile(FanId::kChassis, FanMode::kStandard, {}, FanType::kPwm, false);
  // The 51 is 20 percent of 255. With the DC type further down, the same place holds 153, which is
  // 60 percent.
  EXPECT_EQ(Registers(0, 0x68, 6), (Bytes{0x80, 25, 70, 51, 24, 0}));
  // The high bit is set beside the extra slope, which takes the low seven bits. The DC case
  // expects the whole register to be 0.
  EXPECT_EQ(Registers(2, 0x20, 2), (Bytes{50, 0x80 | 26}));
  EXPECT_EQ(Registers(0, 0x16, 1), Bytes{0x80});

  ApplyFanProfile(FanId::kChassis, FanMode::kTurbo, {}, FanType::kDc, false);
  EXPECT_EQ(Registers(0, 0x68, 6), (Bytes{0x80, 30, 60, 153, 27, 0}));
  EXPECT_EQ(Registers(2, 0x21, 1), Bytes{0});
  // Applying a profile also records it in the variable: the drive type as the control mode and the
  // mode as the profile number.
  EXPECT_EQ(Aerix().chassis.control_mode, FanControlMode::kType1);
  EXPECT_EQ(Aerix().chassis.profile, 2);

  ApplyFanProfile(FanId::kCpu, FanMode::kFullSpeed, {}, FanType::kFixedPwm, false);
  EXPECT_EQ(Registers(0, 0x63, 1), Bytes{0xFF});
  EXPECT_EQ(Aerix().cpu.control_mode, FanControlMode::kFullSpeed);
}

TEST_F(FanSettings, ManualSlopesNeitherWrapNorFall) {
  // Slopes are in eighths of a duty step per degree. In "bent up" the duty rises from 60 to 120
  // over 30 degrees, which is 2 per degree or 16, and then from 120 to 240 over 20 degrees, which
  // is 6 or 48. The second register holds only the difference, 32.
  const struct {
    const char* what;
    FAN_CURVE curve;
    // A difference cannot be negative, so "bent down" becomes one straight line from the lower to
    // the top point: 200 over 50 degrees is 4 per degree, or 32. A falling stretch counts as 0,
    // and one that is too steep or has no width gives the largest value, 0x7F.
    int slope, extra_slope;
  } kCases[] = {
      {"bent up", {{0, 20, 50, 70, 75}, {51, 60, 120, 240, 255}}, 16, 32},
      {"bent down", {{0, 20, 30, 70, 75}, {51, 55, 205, 255, 255}}, 32, 0},
      {"steep", {{0, 20, 65, 70, 75}, {51, 51, 51, 255, 255}}, 0, 0x7F},
      {"falling", {{0, 20, 50, 70, 75}, {51, 200, 100, 140, 255}}, 0, 16},
      {"upright", {{0, 40, 40, 40, 75}, {51, 60, 120, 240, 255}}, 0x7F, 0},
  };
  for (const auto& [what, curve, slope, extra_slope] : kCases) {
    ApplyFanProfile(FanId::kCpu, FanMode::kManual, curve, FanType::kFixedPwm, false);
    EXPECT_EQ(Registers(0, 0x64, 1), Bytes{slope}) << what;
    EXPECT_EQ(Registers(2, 0x11, 1), Bytes{0x80 | extra_slope}) << what;
  }
}

TEST_F(FanSettings, AStoredManualCurveStaysWithinItsLimits) {
  // The top temperature of 80 is brought down to 75 and its duty raised to 100 percent. The lower
  // duty of 10 out of 255 is about 4 percent and is raised to 20.
  ApplyFanProfile(FanId::kCpu, FanMode::kManual, {{0, 20, 50, 80, 80}, {51, 10, 30, 40, 255}},
                  FanType::kFixedPwm, false);
  EXPECT_EQ(Aerix().cpu.top_temperature, 75);
  EXPECT_EQ(Aerix().cpu.top_duty_percent, 100);
  EXPECT_EQ(Aerix().cpu.lower_duty_percent[0], 20);
}

TEST_F(FanSettings, AShortVariableIsNeitherReadNorWrittenPastItsEnd) {
  Buffer& value =
      WorkingVariableCache.Entry(*FindVariableNumber(AerixVariable::kName, AerixVariable::kGuid));
  // Two bytes are far too few for the whole variable, so the chassis settings lie beyond the end.
  value = Buffer::Allocate(2);
  SyncFanVariables();
  // Settings that cannot be read make the fan run at full speed.
  EXPECT_EQ(LiveFanRecord(FanId::kChassis).mode, FanMode::kFullSpeed);
  ApplyFanProfile(FanId::kChassis, FanMode::kTurbo, {}, FanType::kPwm, false);
  ApplyFanProfile(FanId::kCpu, FanMode::kSilent, {}, FanType::kFixedPwm, false);
  // The second byte still lies within the buffer, so the change to the CPU fan must reach it.
  EXPECT_EQ(value.bytes()[1], 1);
}

class FanPage : public SetupTest {
 protected:
  // The page opens on the manual curve, which is the one that can be dragged. The size matters
  // because the editor's coordinates are scaled to the screen.
  void OpenManual(const std::string& fan, uint32_t width = 1024, uint32_t height = 768) {
    Prepare(width, height);
    board::InstallFanController();
    Enter();
    Press(SCAN_F6);
    Click(fan);
    Click("Manual");
  }

  // Searches depth first and skips nodes that are not visible, though it still looks at their
  // children. The root itself is not tested, and the result is null if nothing matches.
  static ITEM_NODE* Shown(ITEM_KIND kind, const ITEM_NODE& tree = *CurrentTree.get()) {
    for (const Ref<ITEM_NODE>& child : tree.children) {
      if (child->kind == kind && child->view()->GetVisible()) return child.get();
      if (ITEM_NODE* found = Shown(kind, *child)) return found;
    }
    return nullptr;
  }

  // Needs a visible curve editor, since the result of the search is used without a check.
  static CAerixCurveEditor& Editor() {
    return *Shown(ITEM_KIND::kCurveEditor)->WidgetAs<CAerixCurveEditor>();
  }

  // The inner points, as degrees and percent in turn.
  static Bytes Points() {
    Bytes points;
    for (const size_t i : {1, 2, 3}) {
      points.push_back(Editor().GetCurvePoints().temperatures[i]);
      points.push_back(PercentOfDuty(Editor().GetCurvePoints().duties[i]));
    }
    return points;
  }

  // Turns degrees and percent into pixels. The plot starts 12 units inside the view and is 495 by
  // 246 units for a range of 100 each. Percent grows upwards, so 100 is at the top edge; unscaled,
  // 60 percent lies 246 * 40 / 100 = 98 pixels below it.
  void Drag(int from_celsius, int from_percent, int to_celsius, int to_percent) {
    const gfx::IRect view = Editor().GetView()->GetScreenRect();
    const auto x = [&](int celsius) {
      return view.left + ScaleX(12) + ScaleX(495) * celsius / 100;
    };
    const auto y = [&](int percent) {
      return view.top + ScaleY(12) + ScaleY(246) * (100 - percent) / 100;
    };
    rig().Drag(x(from_celsius), y(from_percent), x(to_celsius), y(to_percent));
  }

  static bool CanApply() { return Find("Apply")->widget()->IsEnabled(); }
};

TEST_F(FanPage, DraggedPointsKeepTheirOrderAndUndoBringsThemBack) {
  OpenManual("CPU FAN", 1280, 1024);
  const Bytes saved = {20, 20, 45, 60, 70, 100};
  EXPECT_FALSE(CanApply());
  // The middle point cannot pass the lower one: it stops at 25, five degrees above 20.
  Drag(45, 60, 3, 60);
  EXPECT_EQ(Points(), (Bytes{20, 20, 25, 60, 70, 100}));
  // The duty may not fall along the curve, so lifting the lower point to 80 percent takes the
  // middle one up from 60.
  Drag(20, 20, 10, 80);
  EXPECT_EQ(Points(), (Bytes{10, 80, 25, 80, 70, 100}));
  // Far outside the plot the point stops at 75 degrees and 20 percent, and it pulls the duties of
  // the two points before it down to 20.
  Drag(70, 100, 110, -10);
  EXPECT_EQ(Points(), (Bytes{10, 20, 25, 20, 75, 20}));
  EXPECT_TRUE(rig().MatchesFullRepaint());
  // Dragging changes only the editor; the variable keeps its 70 until the curve is applied.
  EXPECT_EQ(Aerix().cpu.top_temperature, 70);

  Click("Undo");
  EXPECT_EQ(Points(), saved);
  EXPECT_FALSE(CanApply());
  Click("Turbo");
  // With a fixed profile chosen, the same gesture must change nothing.
  Drag(45, 60, 30, 30);
  EXPECT_EQ(Points(), saved);
}

TEST_F(FanPage, TheKeysAloneEditAndApplyACurve) {
  OpenManual("CPU FAN");
  Type(u"\t\t");
  // With the middle point selected, each Up adds a percent and Left takes off a degree: 45 and 60
  // become 44 and 62.
  for (const uint16_t key : {SCAN_UP, SCAN_UP, SCAN_LEFT}) Press(key);
  Type(u"\t\t\t");
  ASSERT_EQ(Focused(), "Apply");
  Type(u"\r");
  EXPECT_EQ(Aerix().cpu.middle_temperature[0], 44);
  EXPECT_EQ(Aerix().cpu.middle_duty_percent[0], 62);
  EXPECT_EQ(Focused(), "Manual");
  Press(SCAN_ESC);
  EXPECT_TRUE(Shows("Advanced Mode"));
}

TEST_F(FanPage, EachDriveTypeKeepsItsOwnManualCurve) {
  OpenManual("CHA1 FAN");
  // Activates the toggle directly, without the pointer, and through the rig like any other outside
  // call.
  const auto toggle = [&] { rig().Call([] { Shown(ITEM_KIND::kToggle)->widget()->Activate(); }); };
  Drag(45, 60, 40, 30);
  Click("Apply");
  toggle();
  // The other drive type shows a curve of its own, not the points just applied, and keeps it at
  // index 1 of the stored arrays.
  EXPECT_EQ(Points(), (Bytes{30, 60, 50, 75, 70, 100}));
  EXPECT_EQ(Aerix().chassis.middle_duty_percent[1], 75);
  rig().Click(Shown(ITEM_KIND::kCheckBox)->view());
  Click("Apply");
  // With the box checked, the register holds 30, the temperature of the curve's lower point,
  // instead of the usual 0x80.
  EXPECT_EQ(Registers(0, 0x68, 1), Bytes{30});
  Click("Manual");
  EXPECT_EQ(Aerix().chassis.fan_off, 1);

  toggle();
  // Going back brings up the curve applied before the first toggle, and the register returns to
  // 0x80 without another click on Apply.
  EXPECT_EQ(Points(), (Bytes{20, 20, 40, 30, 70, 100}));
  EXPECT_EQ(Registers(0, 0x68, 1), Bytes{0x80});
}

TEST_F(FanPage, OptimizingLowersTheLeastDuty) {
  OpenManual("CPU FAN");
  Click("Optimize All");
  // Dragged to 0, the point stops at 12 percent; without the optimizing before it, the least was
  // 20.
  Drag(20, 20, 20, 0);
  EXPECT_EQ(Points()[1], 12);
}

}  // namespace
