#include "toolkit/widgets/combo_box.h"

#include <algorithm>

#include "toolkit/elements/text_label.h"
#include "toolkit/input/focus_chain.h"
#include "toolkit/screen.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/option_list.h"
#include "toolkit/widgets/option_markup.h"

namespace {

constexpr int kFontSize = 20;
// Between the box and its list.
constexpr int kGapBelow = 2;
constexpr int kGapAbove = 6;

}  // namespace

CComboBoxControl::CComboBoxControl(CView* parent)
    : CWidget(parent),
      label_(ContentView()->Add<CTextLabel>()),
      drop_button_(CButtonControl::AddInner(ContentView(), [this] { OnDropButtonEvent(); })),
      drop_down_(GetView()->Add<COptionListControl>()) {
  TextStyle& text = label_->EditStyle();
  text.font_size = ScaleY(kFontSize);
  text.multiple_lines = false;
  text.break_at_words = false;
  ShowTextColor(label_, style().text_colors.normal);

  drop_down_->GetView()->SetVisible(false);
  drop_down_->SetViewFocusable(true);
  drop_down_->SetValueType(BOUND_VALUE_TYPE::kOptionIndex);
  drop_down_->SetItemCallback([this](ControlItem*, ItemEvent& event) { OnDropDownEvent(event); });

  SetBorderColor(gfx::kWhite);
  GetView()->SetDrawFill(true);
  ShowStatusDisplay(false);
}

CComboBoxControl::~CComboBoxControl() {
  if (is_open_) TimedRefreshFlag = true;
}

CView* CComboBoxControl::GetContentView() { return label_->GetView(); }

void CComboBoxControl::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  GetView()->SetShowImage(false);  // The images are the button's.
  for (const ITEM_PROPERTY& property : attributes) ApplyAttribute(property);

  ApplyFont(label_);
  label_->GetView()->SetBackgroundColor(style().background_colors.normal);
  drop_button_->style().images = style().images;
  ControlStyle& list = drop_down_->style();
  list.font_key = style().font_key;
  list.font_size = style().font_size;
  list.text_colors.disabled = style().text_colors.disabled;
  // The list takes the box's frame, unless one could see through that.
  if (gfx::AlphaOf(style().fill_colors.normal) == gfx::kOpaque) {
    drop_down_->SetFrameShape(frame().inset, frame().corner_radius);
    drop_down_->SetFillColor(style().fill_colors.normal);
    drop_down_->SetBorderColor(style().border_colors.hover);
  }
  PlaceLabelAndButton();
  ApplyStateLook();
}

void CComboBoxControl::ApplyAttribute(const ITEM_PROPERTY& property) {
  using enum CONTROL_ATTRIBUTE;
  switch (property.id()) {
    case kTextAlign:
      label_->EditStyle().v_align = property.align();
      break;
    case kLabelRightReserve:
      label_->EditStyle().right_reserve = property.number();
      break;
    case kAllowOpenUpward:
      allow_open_upward_ = property.flag();
      break;
    case kLabelX:
      return label_->GetView()->SetX(property.number());
    case kDropButtonWidth:
      return drop_button_->GetView()->SetWidth(property.number());
    case kDropButtonHeight:
      return drop_button_->GetView()->SetHeight(property.number());
    default:
      return drop_down_->ApplyRowAttribute(property);
  }
}

// The button keeps inside the frame, and the label takes what is left of it.
void CComboBoxControl::PlaceLabelAndButton() {
  CView* button = drop_button_->GetView();
  CView* label = label_->GetView();
  const gfx::IRect content = ContentView()->GetBounds();
  const int margin = std::max(ContentInsetX(), frame().inset);
  button->SetPosition(content.right - margin - button->GetWidth(),
                      (content.bottom - button->GetHeight()) / 2);
  label->SetSize(std::max(button->GetX() - label->GetX(), 0), content.bottom);
}

void CComboBoxControl::OnResizedWidth() {
  CWidget::OnResizedWidth();
  PlaceLabelAndButton();
}

void CComboBoxControl::OnResizedHeight() {
  CWidget::OnResizedHeight();
  PlaceLabelAndButton();
}

void CComboBoxControl::SetBoundValueSource(VALUE_SOURCE source) {
  CWidget::SetBoundValueSource(std::move(source));
  const auto* options = ValueSource<OPTION_LIST_SOURCE>();
  const auto* listed = drop_down_->ValueSource<OPTION_LIST_SOURCE>();
  // An open list would go on offering what is no longer there.
  if (is_open_ && (options == nullptr || listed == nullptr || *options != *listed)) CloseDropDown();
}

void CComboBoxControl::BindData(BoundValue value) {
  if (value.has_value()) CWidget::BindData(std::move(value));
  ShowChoice();
}

void CComboBoxControl::ShowChoice() {
  const auto* source = ValueSource<OPTION_LIST_SOURCE>();
  const bool is_index = ValueType() == BOUND_VALUE_TYPE::kOptionIndex;
  const uint64_t index = is_index ? BoundData().number() : 0;
  if (source == nullptr || index >= source->options.size()) return;

  const std::u16string& option = source->options[index];
  std::u16string_view text = source->display_text ? *source->display_text : option;
  const std::optional<StatusMarkup> status = is_index && HasHiddenMarker(*source)
                                                 ? ParseStatusMarkup(source->options.back())
                                                 : std::nullopt;
  markup_text_color_ = markup_fill_color_ = std::nullopt;
  if (status) {
    text = status->text;
    markup_text_color_ = status->color;
  } else if (const std::optional<ColorMarkup> colored = ParseColorMarkup(option)) {
    if (colored->text.empty()) return;
    text = colored->text;
    markup_text_color_ = colored->text_color;
    markup_fill_color_ = colored->background_color;
  }
  label_->SetText(text);
  ShowStatusDisplay(status.has_value());
  ApplyStateLook();
}

void CComboBoxControl::ShowStatusDisplay(bool status) {
  is_status_display_ = status;
  GetView()->SetDrawShadow(!status);
  GetView()->SetDrawBorder(!status);
  drop_button_->SetState(status ? CONTROL_STATE::kHidden : GetState());
}

void CComboBoxControl::SetState(CONTROL_STATE state) {
  CWidget::SetState(state);
  if (!IsEnabled()) CloseDropDown();
  ShowStatusDisplay(is_status_display_);
}

void CComboBoxControl::ApplyStateLook() {
  // A look counts only when it has been given a text colour.
  const PerLook<gfx::Color>& text_colors = style().text_colors;
  Look look = Look::kNormal;
  if (GetState() == CONTROL_STATE::kDisabled && text_colors.disabled != 0) {
    look = Look::kDisabled;
  } else if (PointerOver() && text_colors.hover != 0) {
    look = Focused() ? Look::kFocusedHover : Look::kHover;
  } else if (Focused() && text_colors.focused != 0) {
    look = Look::kFocused;
  }

  gfx::Color text = text_colors[look];
  if (look == Look::kFocusedHover && text == 0) text = text_colors.hover;
  gfx::Color fill = style().fill_colors[look];
  if (look != Look::kDisabled) text = markup_text_color_.value_or(text);
  if (look != Look::kDisabled && look != Look::kHover) fill = markup_fill_color_.value_or(fill);

  ShowTextColor(label_, text);
  DimIfDisabled(drop_button_->GetView());
  if (fill != 0) SetFillColor(fill);
  if (style().border_colors[look] != 0) SetBorderColor(style().border_colors[look]);
}

// The list gets its rows only when it is needed: a page has many boxes, and few are ever opened.
void CComboBoxControl::FillDropDown() {
  const auto* source = ValueSource<OPTION_LIST_SOURCE>();
  drop_down_->GetView()->SetWidth(GetView()->GetWidth());
  drop_down_->SetBoundValueSource(source != nullptr ? *source : OPTION_LIST_SOURCE());
  drop_down_->BindData(BoundData());
}

void CComboBoxControl::OpenDropDown() {
  FillDropDown();
  if (drop_down_->RowCount() == 0) return;
  is_open_ = true;
  TimedRefreshFlag = false;
  PlaceDropDown();
  drop_down_->GetView()->SetVisible(true);
  drop_down_->ShowSelection();

  // The list must cover the box's neighbours, and those of the row that holds the box.
  CView* row = GetView()->FindOwnedAncestor();
  if (row != nullptr && row->GetParent() != GetScreenElement()->page_layer()) Raise(row);
  Raise(GetView());
}

// The order of views is also the order of the focus, so it must be put right again. A layout knows
// how; without one, the views that were passed are remembered.
void CComboBoxControl::Raise(CView* view) {
  if (view->GetParent() != nullptr && view->GetParent()->GetLayout() == nullptr) {
    for (CView* next = view->GetNextSibling(); next != nullptr; next = next->GetNextSibling()) {
      passed_views_.emplace_back(next);
    }
  }
  view->BringToFront();
}

// Below the box, unless there is more room above and the list needs it. What room is lacking even
// so, the list makes up for by scrolling, with as many whole rows as there is room for.
void CComboBoxControl::PlaceDropDown() {
  const gfx::IRect box = GetView()->GetScreenRect();
  const gfx::IRect visible = GetView()->GetClipAncestor()->GetScreenRect();
  const int room_below = visible.bottom - box.bottom - ScaleY(kGapBelow);
  const int room_above = box.top - visible.top - ScaleY(kGapAbove);
  const int wanted = drop_down_->PreferredHeight();
  const bool upward = allow_open_upward_ && wanted > room_below && room_above > room_below;

  CView* list = drop_down_->GetView();
  list->SetHeight(
      drop_down_->PreferredHeight(std::max(upward ? room_above : room_below, box.height())));
  list->SetY(upward ? -list->GetHeight() - ScaleY(kGapAbove) : box.height() + ScaleY(kGapBelow));
}

void CComboBoxControl::CloseDropDown() {
  if (!std::exchange(is_open_, false)) return;
  TimedRefreshFlag = true;
  drop_down_->GetView()->SetVisible(false);

  for (const Weak<CView>& view : std::exchange(passed_views_, {})) {
    if (view) view->BringToFront();
  }
  CView* parent = GetView()->GetParent();
  if (parent != nullptr && parent->GetLayout() != nullptr) {
    parent->GetLayout()->RestoreOrder(parent);
  }
  GetView()->PostAction(CONTROL_NOTIFY::kRestoreOrder);
  GetView()->PostAction(CONTROL_NOTIFY::kDropDownClosed);
}

void CComboBoxControl::OnDropButtonEvent() {
  if (is_open_) return CloseDropDown();
  SetKeyboardFocus(GetView());
  OpenDropDown();
}

void CComboBoxControl::OnDropDownEvent(const ItemEvent& event) {
  CloseDropDown();
  if (event.kind == ITEM_EVENT_KIND::kActivate) Report(event);
}

void CComboBoxControl::OnClick(const PointerInput&) {
  if (is_open_) {
    CloseDropDown();
  } else if (IsEnabled()) {
    OpenDropDown();
  }
}

void CComboBoxControl::OnPointerUpElsewhere(const PointerInput& input) {
  if (input.target != nullptr && !input.target->IsWithin(GetView())) CloseDropDown();
}

bool CComboBoxControl::OnKey(KEY_ACTION action) {
  if (is_open_) {
    if (action != KEY_ACTION::kLeft && action != KEY_ACTION::kRight) {
      return drop_down_->OnKey(action);
    }
    CloseDropDown();
    return true;
  }
  if (action == KEY_ACTION::kSelect) {
    if (IsEnabled()) OpenDropDown();
    return true;
  }
  if (action != KEY_ACTION::kPlus && action != KEY_ACTION::kMinus) return CWidget::OnKey(action);
  if (!IsEnabled()) return true;
  FillDropDown();
  return drop_down_->OnKey(action);
}

void CComboBoxControl::OnFocusOut() {
  CloseDropDown();
  CWidget::OnFocusOut();
}
