#include "toolkit/widgets/clock.h"

#include <algorithm>

#include "platform/calendar.h"
#include "platform/uefi/services.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/screen.h"
#include "toolkit/widgets/button.h"

namespace {

constexpr const char16_t* kWeekdays[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                         u"Thursday", u"Friday", u"Saturday"};

// The date above the weekday, then the time, then the button.
constexpr int kSmallFontSize = 12;
constexpr int kSmallWidth = 70;
constexpr int kSmallHeight = 15;
constexpr int kDateShift = 4;
constexpr int kTimeFontSize = 32;
constexpr int kTimeWidth = 82;
constexpr int kTimeHeight = 36;
constexpr int kTimeShift = -2;
constexpr int kButtonSize = 18;

void CenterOn(CTextLabel* label, int y) {
  label->GetView()->SetY(y - label->GetView()->GetHeight() / 2);
}

}  // namespace

CClockControl::CClockControl(CView* parent)
    : CWidget(parent),
      edit_button_(CButtonControl::AddInner(ContentView(), [this] { Activate(); })),
      date_label_(AddLabel(kSmallFontSize, kSmallWidth, kSmallHeight)),
      time_label_(AddLabel(kTimeFontSize, kTimeWidth, kTimeHeight)),
      weekday_label_(AddLabel(kSmallFontSize, kSmallWidth, kSmallHeight)) {
  GetView()->SetCanFocus(true);
  style().text_colors.normal = gfx::kWhite;
  // The time's large digits grow with the font, which follows the display's height: on a screen
  // that is taller than the design's shape they would reach into the button.
  const int time_width = std::max(ScaleX(kTimeWidth), ScaleY(kTimeWidth));
  time_label_->GetView()->SetX(ScaleX(kSmallWidth));
  time_label_->GetView()->SetWidth(time_width);
  edit_button_->GetView()->SetX(ScaleX(kSmallWidth) + time_width);
  edit_button_->GetView()->SetSize(ScaleX(kButtonSize), ScaleY(kButtonSize));
  refresh_timer_.Start(GetView(), 1, [this] { Refresh(); });
}

CTextLabel* CClockControl::AddLabel(int font_size, int width, int height) {
  auto* label = ContentView()->Add<CTextLabel>();
  TextStyle& text = label->EditStyle();
  text.font_size = ScaleY(font_size);
  text.multiple_lines = false;
  text.break_at_words = false;
  label->GetView()->SetSize(ScaleX(width), ScaleY(height));
  ShowTextColor(label, gfx::kWhite);
  return label;
}

CView* CClockControl::GetContentView() { return date_label_->GetView(); }

void CClockControl::Refresh() {
  EFI_TIME time = {};
  if (EFI_ERROR(gRT->GetTime(&time, nullptr))) return;
  const BoundValue now = BoundValue::Time(time);
  date_label_->SetText(GetBoundValueText(now, BOUND_VALUE_TYPE::kDate));
  time_label_->SetText(GetBoundValueText(now, BOUND_VALUE_TYPE::kHourMinute));
  weekday_label_->SetText(kWeekdays[DayOfWeek(time.Year, time.Month, time.Day)]);
}

void CClockControl::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  edit_button_->style().images = style().icons;
  edit_button_->ApplyStateLook();
  for (CTextLabel* label : {date_label_, time_label_, weekday_label_}) {
    label->EditStyle().font_key = style().font_key;
  }
  Refresh();
  ApplyStateLook();
}

void CClockControl::SetState(CONTROL_STATE state) {
  CWidget::SetState(state);
  edit_button_->SetState(state);
}

void CClockControl::ApplyStateLook() {
  const Look look = GetLook() == Look::kFocusedHover ? Look::kHover : GetLook();
  DimIfDisabled(edit_button_->GetView());
  for (CTextLabel* label : {date_label_, time_label_, weekday_label_}) {
    ShowTextColor(label, style().text_colors[look]);
  }
}

void CClockControl::OnClick(const PointerInput&) {
  if (IsEnabled()) Activate();
}

void CClockControl::OnResizedHeight() {
  CWidget::OnResizedHeight();
  const int height = ContentView()->GetHeight();
  CenterOn(date_label_, height / 4 + ScaleY(kDateShift));
  CenterOn(time_label_, height / 2 + ScaleY(kTimeShift));
  CenterOn(weekday_label_, height / 4 + height / 2);
}

// CWidget's handlers call these, so they pass the pointer on to the parent as an element does.
void CClockControl::PointerEntered(const PointerInput& input) {
  CElement::OnPointerEnter(input);  // NOLINT(bugprone-parent-virtual-call)
}

void CClockControl::PointerLeft(const PointerInput& input) {
  CElement::OnPointerLeave(input);  // NOLINT(bugprone-parent-virtual-call)
}
