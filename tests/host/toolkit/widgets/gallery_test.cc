// Every widget in every look, against a reference picture. When a change of looks is meant, copy
// gallery.png from the build folder over the reference. Its colours are its own and its images are
// those of the widgets, so that no change to a screen touches it.

#include <cmath>

#include "graphics/codec/image_decoder.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/toolkit/widgets/stage.h"
#include "toolkit/containers/drag_flow.h"
#include "toolkit/containers/slide_panel.h"
#include "toolkit/containers/titled_panel.h"
#include "toolkit/containers/tree_node.h"
#include "toolkit/containers/vertical_list.h"
#include "toolkit/elements/pointer_sprite.h"
#include "toolkit/screen.h"
#include "toolkit/widgets/animated_image.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/chart.h"
#include "toolkit/widgets/check_box.h"
#include "toolkit/widgets/clock.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/deletable_entry.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/image_button.h"
#include "toolkit/widgets/level_bar.h"
#include "toolkit/widgets/list_item.h"
#include "toolkit/widgets/option_list.h"
#include "toolkit/widgets/picker.h"
#include "toolkit/widgets/scale.h"
#include "toolkit/widgets/separator.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/toggle.h"

namespace {

namespace palette {
constexpr gfx::Color kPage = 0xFF0F151D;
constexpr gfx::Color kCard = 0xFF151C26;
constexpr gfx::Color kField = 0xFF0B1017;
constexpr gfx::Color kButton = 0xFF2C3846;
constexpr gfx::Color kHairline = 0xFF222C39;
constexpr gfx::Color kOutline = 0xFF3A4656;
constexpr gfx::Color kText = 0xFFFFFFFF;
constexpr gfx::Color kMutedText = 0xFF93A1B0;
constexpr gfx::Color kDisabledText = 0xFF66727F;
constexpr gfx::Color kTextOnAccent = 0xFF06181A;
constexpr gfx::Color kAccent = 0xFF1CECFE;
constexpr gfx::Color kHighlight = 0xCC1CECFE;
constexpr gfx::Color kFocusTint = 0x2A1CECFE;
constexpr gfx::Color kHoverTint = 0x14FFFFFF;
constexpr int kCaptionSize = 12;
constexpr int kBodySize = 14;
constexpr int kCornerRadius = 4;
}  // namespace palette

const Attributes kText = {{kFontSize, palette::kBodySize},
                          {kTextColor, palette::kText},
                          {kTextColorFocused, palette::kText},
                          {kTextColorHover, palette::kText},
                          {kTextColorDisabled, palette::kDisabledText}};
const Attributes kTints = {{kBackgroundFocused, palette::kFocusTint},
                           {kBackgroundHover, palette::kHoverTint}};
const Attributes kFrame = {{kCornerRadius, palette::kCornerRadius},
                           {kFrameInset, 0},
                           {kDrawShadow, false},
                           {kDrawFill, true}};
const Attributes kButton = kText + kFrame +
                           Attributes{{kTextAlign, Align::kCenter},
                                      {kTextCrossAlign, Align::kCenter},
                                      {kFillColor, palette::kButton},
                                      {kFillColorHover, palette::kOutline},
                                      {kFillColorFocused, palette::kHighlight},
                                      {kTextColorFocused, palette::kTextOnAccent}};
const Attributes kField = kText + kFrame +
                          Attributes{{kLabelX, 10},
                                     {kFillColor, palette::kField},
                                     {kFillColorHover, palette::kField},
                                     {kFillColorFocused, palette::kField},
                                     {kBorderColor, palette::kOutline},
                                     {kBorderColorHover, palette::kMutedText},
                                     {kBorderColorFocused, palette::kAccent},
                                     {kBorderColorDisabled, palette::kHairline},
                                     {kListTextColor, palette::kText},
                                     {kRowTextColorFocused, palette::kTextOnAccent},
                                     {kRowBackgroundFocused, palette::kHighlight},
                                     {kRowBackgroundHover, palette::kHoverTint}};
const Attributes kCombo = kField + Attributes{{kDropButtonWidth, 24},
                                              {kDropButtonHeight, 24},
                                              {kImageFile, IMG_COMBO_BUTTON},
                                              {kImageFileFocused, IMG_COMBO_BUTTON_FOCUS}};
const Attributes kToggle = kText + Attributes{{kWidth, 120},
                                              {kOnId, IMG_TOGGLE_ON},
                                              {kOnIdHover, IMG_TOGGLE_ON_HOVER},
                                              {kOnIdFocused, IMG_TOGGLE_ON_FOCUS},
                                              {kOnIdDisabled, IMG_TOGGLE_ON_DISABLED}};
const Attributes kCheckBox = {{kWidth, 18},
                              {kHeight, 28},
                              {kMarginY, 5},
                              {kImageId, IMG_CHECK_BOX},
                              {kImageIdFocused, IMG_CHECK_BOX_HOVER},
                              {kImageIdHover, IMG_CHECK_BOX_CHECKED},
                              {kImageIdFocusedHover, IMG_CHECK_BOX_CHECKED_HOVER}};
const Attributes kIcon = {{kIconId, IMG_CLOCK_EDIT},
                          {kIconIdHover, IMG_CLOCK_EDIT_HOVER},
                          {kIconIdFocused, IMG_CLOCK_EDIT_FOCUS},
                          {kTextColorFocused, palette::kAccent}};
const Attributes kPicker = kText + Attributes{{kFocusable, true},
                                              {kTextColorFocused, palette::kAccent},
                                              {kFillColorFocused, palette::kFocusTint},
                                              {kColumnWidth, 44},
                                              {kLayoutSpacingX, 4},
                                              {kLayoutSpacingY, 4},
                                              {kIncrementId, IMG_PICKER_UP},
                                              {kDecrementId, IMG_PICKER_DOWN},
                                              {kSetId, IMG_PICKER_BUTTON},
                                              {kCancelId, IMG_PICKER_BUTTON}};
const std::vector<std::u16string> kSpeeds = {u"Auto", u"DDR5-4800", u"DDR5-5200", u"DDR5-5600"};

class Gallery : public Stage {
 protected:
  void Caption(int x, int y, std::u16string_view text) {
    const Attributes muted = {{kFontSize, palette::kCaptionSize},
                              {kTextColor, palette::kMutedText}};
    Add<CTextControl>(page, Box(x, y, 150, 28) + muted, text);
  }

  // One line of the table: normal, under the pointer, focused and disabled.
  template <typename T>
  void AddLooks(std::u16string_view name, const Attributes& style, std::function<void(T*)> bind) {
    y_ += 36;
    Caption(24, y_, name);
    std::array<T*, 4> looks;
    for (int i = 0; i < 4; ++i) bind(looks[i] = Add<T>(Box(160 + 214 * i, y_, 196, 28) + style));
    looks[1]->OnPointerEnter({});
    looks[2]->OnFocusIn();
    SetState(looks[3], CONTROL_STATE::kDisabled);
  }

  template <typename T>
  void AddLooks(std::u16string_view name, const Attributes& style, std::u16string_view text) {
    AddLooks<T>(name, style, [&](T* control) {
      Bind(control, BOUND_VALUE_TYPE::kText, BoundValue::Text(text), TEXT_LIMITS_SOURCE{0, 20});
    });
  }

  void AddTableOfLooks();
  void AddListsAndPopups();
  void AddDisplays();

 private:
  int y_ = 8;
};

void Gallery::AddTableOfLooks() {
  int x = 160;
  for (const auto* look : {u"Normal", u"Pointer over", u"Focused", u"Disabled"}) {
    Caption(std::exchange(x, x + 214), 12, look);
  }
  AddLooks<CTextControl>(u"Text", kText + kTints + Attributes{{kMarginX, 10}}, u"Memory Frequency");
  AddLooks<CButtonControl>(u"Button", kButton, u"Save & Exit");
  const Attributes beside = {
      {kIconLayout, IconLayout::kLeft}, {kIconSize, 18}, {kFaceFitBoth, true}};
  AddLooks<CButtonControl>(u"Button with icon", kText + kIcon + beside, u"Settings");
  AddLooks<CEditBoxControl>(u"Edit box", kField, u"1.350");
  AddLooks<CComboBoxControl>(u"Combo box", kCombo, [](auto* box) { BindOptions(box, kSpeeds); });
  AddLooks<CToggleControl>(u"Toggle", kToggle,
                           [](auto* on) { on->BindData(BoundValue::Number(1)); });
  AddLooks<CCheckBoxControl>(u"Check box", kCheckBox, [](auto* box) { box->SetChecked(true); });
  const Attributes entry = {{kLabelX, 10},
                            {kTextCrossAlign, Align::kCenter},
                            {kDeleteIconId, IMG_DELETE},
                            {kDeleteIconIdHot, IMG_DELETE_HOVER}};
  AddLooks<CDeletableEntryControl>(u"Deletable entry", kText + kTints + entry, u"Fast Boot");
  AddLooks<CClockControl>(u"Clock", kText + kIcon + Attributes{{kHeight, 36}}, [](auto*) {});
  Add<CSeparatorControl>(Box(24, 378, 976, 10) + Attributes{{kTextColor, palette::kHairline}});
}

void Gallery::AddListsAndPopups() {
  Caption(24, 390, u"Option list");
  auto* list =
      Add<COptionListControl>(Box(24, 418, 200, 148) + kField + Attributes{{kFitRows, false}});
  BindOptions(list,
              {u"English", u"Deutsch", u"Русский", u"[:C,07,FFFFB020,00000000]Español",
               u"Français (Canada, Belgique et Suisse)", u"Italiano"},
              1);
  list->OnFocusIn();

  Caption(248, 390, u"Tree");
  auto* tree = Add<CVerticalListContainer>(Box(248, 418, 250, 130));
  const auto add_node = [&](CControl* parent, bool branch, std::u16string_view text) {
    const Attributes node = {{kWidth, 250},
                             {kFitHeight, true},
                             {kHasExpander, branch},
                             {kCollapsedIconId, IMG_TREE_COLLAPSED},
                             {kExpandedIconId, IMG_TREE_EXPANDED},
                             {kNodeHoverIconId, IMG_TREE_ADD},
                             {kNodeHoverIconIdHot, IMG_TREE_ADD_HOVER}};
    return Add<CTreeNodeContainer>(parent, kText + kTints + node, text);
  };
  CTreeNodeContainer* root = add_node(tree, true, u"CPU Configuration");
  add_node(root, false, u"Virtualization Technology for Directed I/O")->OnPointerEnter({});
  add_node(root, true, u"Power Management");
  root->SetExpanded(true);
  add_node(tree, true, u"USB Configuration")->OnFocusIn();

  Caption(510, 390, u"Drop-down");
  auto* combo = Add<CComboBoxControl>(Box(510, 418, 170, 28) + kCombo);
  BindOptions(combo, kSpeeds, 2);
  combo->OnFocusIn();
  combo->OpenDropDown();

  Caption(704, 390, u"Date and time pickers");
  const BoundValue now = BoundValue::Time(sim::state().time);
  auto* date = Add<CDatePickerControl>(Box(704, 418, 140, 28) + kPicker);
  Bind(date, BOUND_VALUE_TYPE::kDate, now);
  date->OpenPopup();
  Bind(Add<CTimePickerControl>(Box(880, 418, 120, 28) + kPicker), BOUND_VALUE_TYPE::kTime, now);

  // Open, as the pointer in its top right corner leaves it.
  Caption(880, 470, u"Slide panel");
  const Attributes column = {{kBackground, palette::kCard},
                             {kOrientation, Orientation::kVertical},
                             {kStackStart, 4},
                             {kStackSpacing, 6}};
  auto* panel = Add<CSlidePanelContainer>(Box(880, 498, 120, 70) + column);
  for (const auto* name : {u"Profile 1", u"Profile 2"}) {
    Add<CButtonControl>(panel, Box(5, 0, 110, 26) + kButton, name);
  }
  panel->OnPointerEnter({.x = 115, .y = 5});
  rig.RunFor(800);
}

void Gallery::AddDisplays() {
  static constexpr ChartSetup kSamples = {.sample_maximum = 100};
  static constexpr ChartSetup kCurve = {.shows_curve = true};
  const Attributes card = {{kBackground, palette::kCard}};

  Caption(24, 574, u"Charts");
  auto* history =
      Add<CChartControl>(Box(24, 602, 200, 96) + card + Attributes{{kChartSetup, &kSamples}});
  for (int i = 0; i < 200; ++i)
    history->AddSample(static_cast<uint16_t>(45 + i / 10 + 12 * std::sin(i / 14.0)));
  const Attributes curve = {{kChartSetup, &kCurve},
                            {kCurveOffsetX, 8},
                            {kCurveOffsetY, 8},
                            {kCurveColor, palette::kAccent}};
  Add<CChartControl>(Box(248, 602, 200, 96) + card + curve)
      ->SetCurves({.by_mode = {{{{20, 60, 100, 130, 150}, {60, 56, 36, 10, 4}}}}});

  Caption(24, 704, u"Level bar");
  const Attributes bar = {{kBackground, palette::kButton}, {kAccentColor, palette::kAccent}};
  Add<CLevelBarControl>(Box(24, 734, 424, 10) + bar)->BindData(BoundValue::Number(62));

  Caption(510, 574, u"Spinner, image button");
  Add<CSpinnerControl>(Box(510, 606, 40, 40));
  Add<CImageButtonControl>(
      page, Box(566, 615, 70, 26) + kText + Attributes{{kImageId, IMG_PICKER_BUTTON}}, u"36");
  Caption(680, 574, u"Animated image");
  Add<CAnimatedImageControl>(Box(680, 608, 120, 28))->SetImageId(IMG_TOGGLE_OFF);

  Caption(510, 654, u"Drag flow");
  const Attributes flow = {{kLayoutSpacingX, 6}, {kLayoutSpacingY, 6}};
  auto* tiles = Add<CDragFlowContainer>(Box(510, 682, 300, 62) + flow);
  for (const auto* name : {u"USB", u"SATA 1", u"SATA 2", u"Network", u"Shell"}) {
    Add<CButtonControl>(tiles, Box(0, 0, 70, 28) + kButton, name);
  }

  Caption(824, 574, u"Scale");
  const Attributes arc = {{kStartAngle, 90},
                          {kEndAngle, 360},
                          {kAccentColor, palette::kAccent},
                          {kNeedleFile, IMG_SCALE_NEEDLE}};
  Bind(Add<CScaleControl>(Box(830, 584, 184, 184) + kText + arc), BOUND_VALUE_TYPE::kUint16,
       BoundValue::Number(640));
}

TEST_F(Gallery, MatchesTheReferencePicture) {
  page->GetView()->SetBackgroundColor(palette::kPage);
  AddTableOfLooks();
  AddListsAndPopups();
  AddDisplays();
  rig.MoveTo(1023, 767);
  rig.SavePng("gallery.png");

  const gfx::Bitmap reference =
      gfx::DecodeImage(sim::ReadHostFile(SOURCE_FOLDER "tests/host/toolkit/widgets/gallery.png"));
  ASSERT_EQ(reference.bounds(), page->GetView()->GetBounds());
  // Other versions of the font and artwork tools shade edges a little differently.
  constexpr int kTolerance = 24;
  int differing = 0;
  for (int y = 0; y < reference.height(); ++y) {
    for (int x = 0; x < reference.width(); ++x) {
      differing +=
          std::ranges::any_of(std::array{gfx::RedOf, gfx::GreenOf, gfx::BlueOf}, [&](auto of) {
            return std::abs(int(of(reference.at(x, y))) - int(of(rig.PixelAt(x, y)))) > kTolerance;
          });
    }
  }
  EXPECT_LT(differing, 20);
}

// The gallery sets its looks by hand; here the pointer and the focus come through the loop.
TEST_F(Gallery, EveryLookComesThroughTheLoop) {
  GetScreenElement()->pointer_sprite()->GetView()->SetVisible(false);
  const auto text = [](CControl* control, std::u16string_view value) {
    Bind(control, BOUND_VALUE_TYPE::kText, BoundValue::Text(value), TEXT_LIMITS_SOURCE{0, 20});
  };
  const auto place = [](int row, int width) { return Box(100, 60 + 40 * row, width, 28); };
  const Attributes entry = {{kDeleteIconId, IMG_DELETE}, {kDeleteIconIdHot, IMG_DELETE_HOVER}};
  const Attributes clock = kText + kIcon + Attributes{{kHeight, 36}, {kTextColorHover, 0xFFFFB020}};

  std::vector<std::pair<std::string, CControl*>> widgets = {
      {"text", Add<CTextControl>(place(0, 196) + kText + kTints + kTakesFocus)},
      {"button", Add<CButtonControl>(place(1, 196) + kButton)},
      {"edit box", Add<CEditBoxControl>(place(2, 196) + kField + kTakesFocus)},
      {"combo box", Add<CComboBoxControl>(place(3, 196) + kCombo + kTakesFocus)},
      {"toggle", Add<CToggleControl>(place(4, 0) + kToggle + kTakesFocus)},
      {"check box", Add<CCheckBoxControl>(place(5, 0) + kCheckBox + kTakesFocus)},
      {"deletable entry", Add<CDeletableEntryControl>(place(6, 196) + kText + kTints + entry)},
      {"clock", Add<CClockControl>(place(7, 196) + clock + kTakesFocus)},
  };
  for (const int i : {0, 1, 2, 6}) text(widgets[i].second, u"Memory Frequency");
  BindOptions(widgets[3].second, kSpeeds);
  widgets[4].second->BindData(BoundValue::Number(1));
  static_cast<CCheckBoxControl*>(widgets[5].second)->SetChecked(true);
  CButtonControl* elsewhere = Add<CButtonControl>(Box(800, 700, 100, 28));

  const auto shot = [&](const CControl* control) {
    rig.Settle();
    const gfx::IRect rect = RectOf(control);
    std::vector<uint32_t> pixels;
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) pixels.push_back(rig.PixelAt(x, y));
    }
    return pixels;
  };
  for (const auto& [name, widget] : widgets) {
    SCOPED_TRACE(name);
    rig.MoveTo(1000, 20);
    Focus(elsewhere);
    const std::vector<uint32_t> normal = shot(widget);
    rig.MoveTo(widget->GetView());
    EXPECT_NE(shot(widget), normal) << "under the pointer";
    rig.MoveTo(1000, 20);
    EXPECT_EQ(shot(widget), normal) << "once the pointer has left";
    Focus(widget);
    EXPECT_NE(shot(widget), normal) << "focused";
    Focus(elsewhere);
    EXPECT_EQ(shot(widget), normal) << "once the focus has left";
    SetState(widget, CONTROL_STATE::kDisabled);
    EXPECT_NE(shot(widget), normal) << "disabled";
    SetState(widget, CONTROL_STATE::kNormal);
    EXPECT_EQ(shot(widget), normal) << "enabled again";
  }
}

}  // namespace
