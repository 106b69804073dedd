// Texts, buttons, switches and displays.

#include "tests/host/firmware/firmware.h"
#include "tests/host/toolkit/widgets/stage.h"
#include "toolkit/widgets/animated_image.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/chart.h"
#include "toolkit/widgets/check_box.h"
#include "toolkit/widgets/clock.h"
#include "toolkit/widgets/deletable_entry.h"
#include "toolkit/widgets/level_bar.h"
#include "toolkit/widgets/list_item.h"
#include "toolkit/widgets/picker.h"
#include "toolkit/widgets/scale.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/toggle.h"

namespace {

using Widgets = Stage;

const Attributes kPlace = Box(100, 100, 300, 30) + kTakesFocus;
const Attributes kToggleImages = {{kOnId, IMG_TOGGLE_ON}, {kOffId, IMG_TOGGLE_OFF}};

TEST_F(Widgets, TextTakesTheHeightOfItsLines) {
  const Attributes fitting = {
      {kWidth, 100}, {kFitHeight, true}, {kFixedHeight, 40}, {kFontSize, 14}};
  auto* text = Add<CTextControl>(page, fitting, u"one");
  EXPECT_EQ(RectOf(text).height(), 40);
  text->BindData(BoundValue::Text(u"one\ntwo\nthree\nfour\nfive"));
  EXPECT_EQ(RectOf(text).height(), 5 * 18 + 4);
  Click(text);
  EXPECT_EQ(TakeEvents(), Events{"click"});
  text->BindData(BoundValue::Text(u""));
  EXPECT_EQ(RectOf(text).height(), 0);
  EXPECT_EQ(text->label()->text(), u"");
}

TEST_F(Widgets, ButtonShowsEachLook) {
  const Attributes colors = {{kBackground, 0xFF000011},
                             {kBackgroundFocused, 0xFF000022},
                             {kBackgroundHover, 0xFF000033},
                             {kBackgroundFocusedHover, 0xFF000044},
                             {kBackgroundDisabled, 0xFF000055}};
  auto* button = Add<CButtonControl>(kPlace + colors);
  const auto shown = [&] {
    rig.Settle();
    return rig.PixelAt(102, 102);
  };
  EXPECT_EQ(shown(), 0x11u);
  rig.MoveTo(button->GetView());
  EXPECT_EQ(shown(), 0x33u);
  Focus(button);
  EXPECT_EQ(shown(), 0x44u);
  SetState(button, CONTROL_STATE::kDisabled);
  EXPECT_EQ(shown(), 0x55u);
  rig.MoveTo(500, 500);
  SetState(button, CONTROL_STATE::kNormal);
  EXPECT_EQ(shown(), 0x22u) << "the pointer left while the button was disabled";
}

TEST_F(Widgets, ButtonReportsThePointerAndTheFocusWhenAsked) {
  auto* button = Add<CButtonControl>(page, kPlace + Attributes{{kReportPointer, true}}, u"Help");
  Click(button);
  rig.MoveTo(500, 500);
  EXPECT_EQ(TakeEvents(), (Events{"enter 0", "leave 1", "activate", "leave 1"}));

  auto* tab =
      Add<CButtonControl>(page, Box(0, 0, 80, 30) + Attributes{{kActivateOnFocus, true}}, u"Tab");
  Focus(tab);
  EXPECT_EQ(TakeEvents(), Events{"activate"});
}

// Every control that Enter and a click activate.
template <typename T>
class Activatable : public Stage {
 protected:
  T* control = Listen(Add<T>(kPlace));
};
using ActivatableTypes = testing::Types<CButtonControl, CCheckBoxControl, CToggleControl,
                                        CClickableItemControl, CClockControl>;
TYPED_TEST_SUITE(Activatable, ActivatableTypes);

TYPED_TEST(Activatable, AnswersKeyAndClickOnlyWhileEnabled) {
  const auto activations = [&] {
    this->rig.Type(u"\r");
    this->ClickAt(this->control, 10, 10);
    return std::ranges::count_if(this->TakeEvents(),
                                 [](auto& e) { return e.starts_with("activate"); });
  };
  this->Focus(this->control);
  EXPECT_EQ(activations(), 2);
  this->SetState(this->control, CONTROL_STATE::kDisabled);
  EXPECT_EQ(activations(), 0);
}

TYPED_TEST(Activatable, SurvivesAHandlerThatRemovesIt) {
  const Weak<CView> view = this->control->GetView();
  this->on_event = [&](ItemEvent& event) {
    if (event.kind == ITEM_EVENT_KIND::kActivate) view->RemoveFromParent();
  };
  this->ClickAt(this->control, 10, 10);
  EXPECT_FALSE(view);
}

TEST_F(Widgets, ToggleAsksForTheOtherHalfAndShowsWhatIsBound) {
  auto* toggle = Listen(Add<CToggleControl>(kPlace + kToggleImages));
  Bind(toggle, BOUND_VALUE_TYPE::kBoolean, BoundValue::Number(1));
  for (const int x : {20, 150, 280}) ClickAt(toggle, x, 10);
  EXPECT_EQ(TakeEvents(), (Events{"enter 0", "activate 0"}));
  EXPECT_TRUE(Shows(toggle->GetView(), IMG_TOGGLE_ON));

  toggle->BindData(BoundValue::Number(0));
  EXPECT_TRUE(Shows(toggle->GetView(), IMG_TOGGLE_OFF)) << "also without an image for hovering";
  for (const int x : {280, 150, 20}) ClickAt(toggle, x, 10);
  EXPECT_EQ(TakeEvents(), Events{"activate 1"});
}

TEST_F(Widgets, DeletableEntryTellsRemovingFromOpening) {
  const Attributes icons = {{kDeleteIconId, IMG_DELETE}, {kDeleteIconIdHot, IMG_DELETE_HOVER}};
  auto* entry = Add<CDeletableEntryControl>(page, kPlace + icons, u"Fast Boot");
  Focus(entry);
  rig.Type(u"\r");
  ClickAt(entry, 270, 15);
  EXPECT_TRUE(Shows(entry->GetView(), IMG_DELETE));
  rig.DoubleClick(390, 115);
  EXPECT_TRUE(Shows(entry->GetView(), IMG_DELETE_HOVER));
  EXPECT_EQ(TakeEvents(), Events{});

  ClickAt(entry, 280, 15);
  Press({SCAN_DELETE, SCAN_F4});
  rig.DoubleClick(370, 115);
  EXPECT_EQ(TakeEvents(), (Events{"activate 0", "activate 0", "activate 3", "activate 3"}));
}

TEST_F(Widgets, LevelBarFillsInWholePercent) {
  constexpr struct {
    int width;
    uint32_t value, maximum;
    int filled;
  } kCases[] = {{202, 50, 0, 100},
                {202, 1, 3, 66},
                {202, 0x8000'0000, 0xFFFF'FFFF, 100},
                {202, 500, 100, 200},
                {1, 100, 0, 0}};
  for (const auto& each : kCases) {
    auto* bar = Add<CLevelBarControl>(Box(0, 0, each.width, 10));
    bar->SetMaximum(each.maximum);
    bar->BindData(BoundValue::Number(each.value));
    EXPECT_EQ(bar->FilledWidth(), each.filled) << each.value << " of " << each.maximum;
  }
}

TEST_F(Widgets, SpinnerCyclesThroughItsOwnFramesOnly) {
  auto* spinner = Add<CSpinnerControl>(Box(0, 0, 40, 40));
  spinner->SetSpeed(SpinnerSpeed::kTenFrames);
  spinner->SetSpeed(SpinnerSpeed::kSlow);
  spinner->SetRunning(true);
  rig.RunFor(7 * 500 + 250);
  EXPECT_TRUE(Shows(spinner->GetView(), IMG_FAN_SLOW_7));
  spinner->SetRunning(false);
  rig.RunFor(1000);
  EXPECT_TRUE(Shows(spinner->GetView(), IMG_FAN_SLOW_7));
  spinner->SetSpeed(SpinnerSpeed::kSixFrames);
  EXPECT_TRUE(Shows(spinner->GetView(), IMG_FAN_FAST_0));
  spinner->SetStillImageId(IMG_FAN_STILL);
  EXPECT_TRUE(Shows(spinner->GetView(), IMG_FAN_STILL));
}

TEST_F(Widgets, ScaleTurnsItsNeedleToTheValue) {
  auto* scale = Add<CScaleControl>(Box(0, 0, 200, 200) + Attributes{{kEndAngle, 270}});
  Bind(scale, BOUND_VALUE_TYPE::kUint16, BoundValue::Number(450));
  EXPECT_EQ(scale->NeedleAngle(), 225);
  EXPECT_EQ(scale->label()->text(), u"450");
  scale->BindData({});
  EXPECT_EQ(scale->label()->text(), u"0");
}

TEST_F(Widgets, AnimatedImageEndsWhereItBeganAlsoWhenRestarted) {
  using enum CAnimatedImageControl::Transition;
  auto* image = Listen(Add<CAnimatedImageControl>(Box(0, 0, 120, 120)));
  image->SetImageId(IMG_TUNING_DIAL_NORMAL);
  rig.Settle();
  const std::vector<uint32_t> at_rest = sim::display().pixels;
  for (const auto transition : {kReveal, kSlide}) {
    image->Start(IMG_TUNING_DIAL_SAVING, transition);
    rig.RunFor(200);
    EXPECT_NE(sim::display().pixels, at_rest);
  }
  rig.RunFor(300);
  EXPECT_TRUE(sim::display().pixels == at_rest);
  Click(image);
  EXPECT_EQ(TakeEvents(), Events{"activate"});
}

TEST_F(Widgets, ChartDrawsSamplesOnlyWithAMaximum) {
  static constexpr ChartSetup kSetups[] = {{.sample_maximum = 0}, {.sample_maximum = 100}};
  for (const ChartSetup& setup : kSetups) {
    auto* chart = Add<CChartControl>(Box(0, 0, 100, 100) + Attributes{{kChartSetup, &setup}});
    for (int i = 0; i < 30; ++i) chart->AddSample(50);
    rig.Settle();
    EXPECT_EQ(rig.PixelAt(90, 55) != 0, setup.sample_maximum != 0);
    EXPECT_EQ(rig.PixelAt(90, 45), 0u);
    EXPECT_EQ(rig.PixelAt(50, 55), 0u);
  }
}

TEST_F(Widgets, ClockFollowsTheRealTimeClock) {
  auto* clock = Listen(Add<CClockControl>(Box(0, 0, 170, 36)));
  sim::state().time = {.Year = 2019, .Month = 2, .Day = 28, .Hour = 23, .Minute = 59, .Second = 30};
  rig.Settle();
  std::vector<std::u16string> texts;
  for (const CView* view : clock->ContentView()->Children()) {
    if (!view->GetControl()) texts.push_back(static_cast<CTextLabel*>(view->GetOwner())->text());
  }
  EXPECT_THAT(texts, testing::ElementsAre(u"02/28/2019", u"23:59", u"Thursday"));
  ClickAt(clock, 160, 9);
  EXPECT_EQ(TakeEvents(), Events{"activate"}) << "from the small button, once";
}

TEST_F(Widgets, DatePickerKeepsToTheCalendar) {
  const struct {
    EFI_TIME from;
    std::vector<uint16_t> keys;
    std::string committed;
  } kCases[] = {
      {{2024, 2, 28}, {SCAN_UP}, "2024-2-29"},
      {{2100, 2, 28}, {SCAN_UP}, "2100-2-1"},
      {{2000, 3, 1}, {SCAN_RIGHT, SCAN_DOWN, SCAN_LEFT, SCAN_DOWN}, "2000-2-29"},
      {{2023, 1, 31}, {SCAN_RIGHT, SCAN_UP}, "2023-2-28"},
      {{2024, 2, 29}, {SCAN_LEFT, SCAN_UP}, "2025-2-28"},
      {{1990, 1, 1}, {SCAN_LEFT, SCAN_DOWN}, "2100-1-1"},
      {{2150, 1, 1}, {SCAN_LEFT, SCAN_UP}, "2151-1-1"},
      {{2023, 4, 31}, {SCAN_UP}, "2023-4-30"},
  };
  auto* picker = Listen(Add<CDatePickerControl>(kPlace));
  Focus(picker);
  rig.Type(u"\r");
  EXPECT_FALSE(picker->IsOpen()) << "without a date";
  for (const auto& each : kCases) {
    Bind(picker, BOUND_VALUE_TYPE::kDate, BoundValue::Time(each.from));
    rig.Type(u"\r");
    for (const uint16_t key : each.keys) rig.Press(key);
    rig.Type(u"\r");
    EXPECT_EQ(TakeEvents(),
              (Events{"timer 3001", "activate " + each.committed + " 0:0:0", "timer 3002"}));
    EXPECT_EQ(FocusedControl(), picker);
    EXPECT_EQ(GetFocusChain().Move(FocusMove::kNewest), picker->GetView());
  }
}

TEST_F(Widgets, TimePickerWorksWithThePointer) {
  auto* picker = Listen(Add<CTimePickerControl>(kPlace));
  Bind(picker, BOUND_VALUE_TYPE::kTime, BoundValue::Time({.Hour = 23, .Minute = 0, .Second = 5}));
  Click(picker);
  ClickAt(picker, 24, 10);  // Hour up.
  ClickAt(picker, 72, 33);  // The minutes themselves.
  ClickAt(picker, 72, 56);  // Minute down.
  ClickAt(picker, 36, 80);  // Set.
  EXPECT_EQ(TakeEvents(), (Events{"timer 3001", "activate 0-0-0 0:59:5", "timer 3002"}));
  EXPECT_EQ(RectOf(picker).height(), 30);

  Click(picker);
  ClickAt(picker, 108, 80);  // Cancel.
  Click(picker);
  rig.Click(800, 600);
  EXPECT_EQ(TakeEvents(),
            (Events{"timer 3001", "activate", "timer 3002", "timer 3001", "timer 3002"}));
}

}  // namespace
