#include "toolkit/widgets/face_control.h"

#include "toolkit/elements/text_label.h"
#include "toolkit/screen.h"

namespace {

constexpr int kFontSize = 20;
constexpr int kLegendPadding = 4;  // Of a control that grows to its legend's height.
constexpr uint8_t kSelectedAlpha = 0x14;

// With the icon beside the legend: before the first, between the two, and after the second.
constexpr int kLeadingGap = 2;
constexpr int kMiddleGap = 3;
constexpr int kTrailingGap = 4;

int CenteredIn(int room, int length) { return room / 2 - length / 2; }

}  // namespace

CFaceControl::CFaceControl(CView* parent)
    : CWidget(parent),
      face_view_(ContentView()->AddView()),
      icon_view_(ContentView()->AddView()),
      label_(face_view_->Add<CTextLabel>()) {
  GetView()->SetCanFocus(true);
  label_->EditStyle().font_size = ScaleY(kFontSize);
  label_->EditStyle().multiple_lines = false;
  label_->GetView()->SetFitBoth(true);
  label_->GetView()->SetFitHeight(true);
  ShowTextColor(label_, style().text_colors.normal);
}

void CFaceControl::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  GetView()->SetShowImage(false);  // The face shows the images.
  for (const ITEM_PROPERTY& property : attributes) ApplyAttribute(property);
  ApplyFont(label_);

  CView* label = label_->GetView();
  label_->EditStyle().multiple_lines = !label->GetFitBoth();
  label->SetSize(ContentView()->GetWidth() - label->GetX(), ContentView()->GetHeight());
}

void CFaceControl::ApplyAttribute(const ITEM_PROPERTY& property) {
  using enum CONTROL_ATTRIBUTE;
  CView* label = label_->GetView();
  switch (property.id()) {
    case kTextAlign:
      // A label that is as wide as the face can only align the text within itself.
      if (property.align() != Align::kNone) label_->EditStyle().h_align = property.align();
      return label->SetHAlign(property.align());
    case kTextCrossAlign:
      return label->SetVAlign(property.align());
    case kFitHeight:
    case kLabelFitHeight:
      return label->SetFitBoth(false);
    case kFitBoth:
      return label->SetFitBoth(property.flag());
    case kLabelX:
      return label->SetX(property.number());
    case kIconSize:
      return icon_view_->SetSize(property.number(), property.number());
    case kButtonWidth:
      button_width_ = property.number();
      return GetView()->SetWidth(button_width_);
    case kFaceFitBoth:
      face_fits_legend_ = property.flag();
      break;
    case kIconLayout:
      layout_mode_ = property.as<IconLayout>();
      break;
    case kLabelBackground:
      label_background_ = property.color();
      break;
    case kLabelBackgroundFocused:
      label_focus_background_ = property.color();
      break;
    default:
      break;
  }
}

void CFaceControl::BindData(BoundValue value) {
  if (!value.has_value()) return;
  CWidget::BindData(std::move(value));
  SetText(GetBoundValueText(BoundData(), ValueType()));
}

void CFaceControl::SetText(std::u16string_view text) {
  if (face_fits_legend_ || layout_mode_ == IconLayout::kAbove) {
    label_->GetView()->SetWidth(button_width_);
  }
  if (!HasIcon()) return LayOutLegend(text);
  if (layout_mode_ == IconLayout::kAbove) return LayOutBelowIcon(text);
  LayOutBesideIcon(text);
}

bool CFaceControl::HasIcon() const {
  const PerLook<ImageSource>& icons = style().icons;
  return layout_mode_ != IconLayout::kNone &&
         (icons.normal.configured() || icons.focused.configured() || icons.disabled.configured() ||
          icons.hover.configured() || icons.focused_hover.configured());
}

void CFaceControl::SetContentWidth(int width) { GetView()->SetWidth(width + 2 * ContentInsetX()); }

void CFaceControl::LayOutLegend(std::u16string_view text) {
  const CView* label = label_->GetView();
  const int indent = label->GetHAlign() == Align::kNone ? label->GetX() : 0;
  label_->SetTextWithin(face_fits_legend_ ? 0 : ContentView()->GetWidth() - indent, text);
  if (face_fits_legend_) {
    SetContentWidth(indent + label->GetWidth());
  } else if (GetView()->GetFitHeight() && GetView()->GetHeight() < label->GetHeight()) {
    GetView()->SetHeight(label->GetHeight() + kLegendPadding);
  }
}

void CFaceControl::LayOutBesideIcon(std::u16string_view text) {
  CView* label = label_->GetView();
  const int icon_room = kLeadingGap + icon_view_->GetWidth() + kMiddleGap;
  const int legend_room = ContentView()->GetWidth() - icon_room;
  if (!face_fits_legend_) label->SetWidth(legend_room);
  label_->SetTextWithin(face_fits_legend_ ? 0 : legend_room, text);
  if (face_fits_legend_) SetContentWidth(icon_room + label->GetWidth() + kTrailingGap);
  face_view_->SetWidth(face_fits_legend_ ? label->GetWidth()
                                         : std::min(label->GetWidth(), legend_room));

  const bool icon_first = layout_mode_ == IconLayout::kLeft;
  icon_view_->SetX(icon_first ? kLeadingGap : kLeadingGap + face_view_->GetWidth() + kMiddleGap);
  face_view_->SetX(icon_first ? icon_room : kLeadingGap);
  const int height = ContentView()->GetHeight();
  label->SetY(CenteredIn(height, label->GetHeight()));
  if (icon_view_->GetHeight() < height)
    icon_view_->SetY(CenteredIn(height, icon_view_->GetHeight()));
}

void CFaceControl::LayOutBelowIcon(std::u16string_view text) {
  CView* label = label_->GetView();
  label_->SetTextWithin(button_width_, text);
  SetContentWidth(button_width_);
  GetView()->SetHeight(icon_view_->GetHeight() + label->GetHeight() + 2 * ContentInsetY());
  icon_view_->SetPosition(CenteredIn(button_width_, icon_view_->GetWidth()), 0);
  face_view_->SetPosition(0, icon_view_->GetHeight());
  face_view_->SetHeight(label->GetHeight());
  label->SetPosition(CenteredIn(button_width_, label->GetWidth()), 0);
}

void CFaceControl::OnResizedWidth() {
  CWidget::OnResizedWidth();
  face_view_->SetWidth(ContentView()->GetWidth());
}

void CFaceControl::OnResizedHeight() {
  CWidget::OnResizedHeight();
  face_view_->SetHeight(ContentView()->GetHeight());
}

void CFaceControl::RefreshSelected() {
  CWidget::RefreshSelected();
  ApplyStateLook();
}

void CFaceControl::ShowLook(gfx::Color selected_text_color) {
  const bool selected = IsMerelySelected();
  const Look look = selected ? Look::kFocused : GetShownLook();
  ShowFace(look);
  ShowTextColor(label_, selected ? selected_text_color : style().text_colors[look]);
  if (layout_mode_ != IconLayout::kNone) style().icons[look].ShowIn(icon_view_);
  if (!style().icons.disabled.configured()) DimIfDisabled(icon_view_);

  if (look == Look::kNormal || look == Look::kHover) {
    label_->GetView()->SetBackgroundColor(label_background_);
  } else if (look != Look::kDisabled && label_focus_background_ != gfx::kTransparent) {
    label_->GetView()->SetBackgroundColor(label_focus_background_);
  }
}

void CFaceControl::ShowFace(Look look) {
  if (style().images[look].ShowIn(face_view_)) return;
  if (look == Look::kNormal) face_view_->SetShowImage(false);
  if (!IsMerelySelected()) return ShowBackground(look);

  const gfx::Color focused = style().background_colors.focused;
  if (focused == gfx::kTransparent) return ShowBackground(Look::kNormal);
  GetView()->SetBackgroundColor(gfx::WithAlpha(focused, kSelectedAlpha));
}

// CWidget's handlers call these, so they pass the pointer on to the parent as an element does.
void CFaceControl::PointerEntered(const PointerInput& input) {
  CElement::OnPointerEnter(input);  // NOLINT(bugprone-parent-virtual-call)
}

void CFaceControl::PointerLeft(const PointerInput& input) {
  CElement::OnPointerLeave(input);  // NOLINT(bugprone-parent-virtual-call)
}
