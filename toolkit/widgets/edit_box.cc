#include "toolkit/widgets/edit_box.h"

#include <algorithm>

#include "graphics/text.h"
#include "platform/text.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/overlay.h"
#include "toolkit/screen.h"
#include "toolkit/text/fonts.h"

namespace {

constexpr int kFontSize = 20;
constexpr int kTextMargin = 8;  // From the view's edge, so that the text keeps clear of the frame.
constexpr char16_t kMaskCharacter = u'*';
constexpr char16_t kRefusedCharacter = 0x2000;

uint64_t activity = 0;

bool IsDigitOf(NumberFormat format, char16_t c) {
  return format == NumberFormat::kHexadecimal ? HexDigitValue(c).has_value() : IsDigit(c);
}

// As much of the text's end as the label has room for.
std::u16string_view TailThatFits(std::u16string_view text, const CTextLabel& label) {
  const gfx::Paint paint = {.typeface = FindUiTypeface(label.style().font_key),
                            .text_size = static_cast<float>(label.style().font_size)};
  int excess = gfx::MeasureTextWidth(text, paint) - (label.GetView()->GetWidth() - kTextMargin);
  while (excess > 0 && !text.empty()) excess -= gfx::GlyphAdvance(gfx::TakeCharacter(text), paint);
  return text;
}

}  // namespace

uint64_t GetEditBoxActivity() { return activity; }

CEditBoxControl::CEditBoxControl(CView* parent)
    : CWidget(parent), label_(ContentView()->Add<CTextLabel>()) {
  TextStyle& text = label_->EditStyle();
  text.font_size = ScaleY(kFontSize);
  text.multiple_lines = false;
  text.break_at_words = false;
  label_->GetView()->SetX(kTextMargin);
  GetView()->SetDrawFill(true);
  GetView()->SetDrawBorder(true);
  GetView()->SetDrawShadow(true);
  ApplyStateColors();
}

CView* CEditBoxControl::GetContentView() { return label_->GetView(); }

void CEditBoxControl::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    using enum CONTROL_ATTRIBUTE;
    if (property.id() == kTextAlign) label_->EditStyle().v_align = property.align();
    if (property.id() == kLabelX) label_->GetView()->SetX(property.number());
    if (property.id() == kCommitOnLeave) commit_on_leave_ = property.flag();
    if (property.id() == kCommitPassword) commit_password_ = property.flag();
  }
  ApplyFont(label_);
  OnResizedWidth();
  ApplyStateLook();
}

// The value is kept only as text that wipes itself, for it may be a password.
void CEditBoxControl::BindData(BoundValue value) {
  if (!value.has_value()) return;
  const std::optional<NumberRange> range = Range();
  std::u16string text =
      GetBoundValueText(value, ValueType(), range ? range->format() : NumberFormat::kSigned);
  edited_ = false;
  SetValueText(text);
  WipeAndFreeString(text);
  value.WipeText();
}

void CEditBoxControl::ApplyStateLook() {
  ApplyStateColors();
  ShowBackground(GetLook() == Look::kFocusedHover ? Look::kHover : GetLook());
  const PerLook<gfx::Color>& colors = style().text_colors;
  ShowTextColor(label_, GetLook() == Look::kFocusedHover ? colors.hover : colors[GetLook()]);
  ShowText();
}

void CEditBoxControl::OnResizedWidth() {
  CWidget::OnResizedWidth();
  CView* label = label_->GetView();
  label->SetWidth(std::max(ContentView()->GetWidth() - label->GetX() - frame().inset, 0));
}

void CEditBoxControl::OnResizedHeight() {
  CWidget::OnResizedHeight();
  label_->GetView()->SetHeight(ContentView()->GetHeight());
}

std::optional<NumberRange> CEditBoxControl::Range() const {
  const auto* limits = ValueSource<NUMERIC_RANGE_SOURCE>();
  if (limits == nullptr || !IsIntegerType(ValueType())) return std::nullopt;
  return NumberRange(*limits, IsSignedType(ValueType()));
}

TEXT_LIMITS_SOURCE CEditBoxControl::Limits() const {
  if (const std::optional<NumberRange> range = Range()) return range->TextLimits();
  const auto* limits = ValueSource<TEXT_LIMITS_SOURCE>();
  const bool is_text = ValueType() == BOUND_VALUE_TYPE::kText || IsPassword();
  return limits != nullptr && is_text ? *limits : TEXT_LIMITS_SOURCE();
}

void CEditBoxControl::OnClick(const PointerInput&) {
  if (!IsEnabled()) return;
  const std::optional<NumberRange> range = Range();
  const bool decimal = range && range->format() != NumberFormat::kHexadecimal;
  ShowOverlayForEditBox(decimal ? OverlayMode::kNumeric : OverlayMode::kText);
}

void CEditBoxControl::OnPointerUpElsewhere(const PointerInput&) {
  if (!IsEnabled() || IsOverlayBusy()) return;
  HideOverlay();
  CommitOnLeave();
}

void CEditBoxControl::OnFocusOut() {
  // An emptied password field stays empty: its receiver has been told of every backspace.
  if (buffer_.empty() && !IsPassword()) RestoreText();
  CWidget::OnFocusOut();
  CommitOnLeave();
  HideOverlay();
}

bool CEditBoxControl::OnKey(KEY_ACTION action) {
  const bool takes_keys = IsEnabled() && Limits().max_length != 0;
  if (!takes_keys || ViewActionOfKey(action)) return CWidget::OnKey(action);
  const bool handled = Edit(action);
  ShowText();
  return handled;
}

bool CEditBoxControl::Edit(KEY_ACTION action) {
  switch (action) {
    case KEY_ACTION::kSelect: {
      const bool handled = Commit() || MoveToNextField();
      HideOverlay();
      return handled;
    }
    case KEY_ACTION::kBackspace:
      return Erase();
    case KEY_ACTION::kPlus:
    case KEY_ACTION::kMinus:
      return OnPlusOrMinus(action);
    case KEY_ACTION::kSpace:
      return !Range() && Type(action);
    default:
      return Type(action);
  }
}

bool CEditBoxControl::Type(KEY_ACTION action) {
  char16_t character = GetKeyChar();
  if (GetKeyScanCode() != 0 || character < u' ') return false;
  // With commit on leave the first key replaces the old value; a space only adds to it.
  const bool replaces = commit_on_leave_ && !edited_ && action != KEY_ACTION::kSpace;
  if (!replaces && buffer_.size() >= Limits().max_length) return false;

  Report({.kind = ITEM_EVENT_KIND::kEditing});
  if (const std::optional<NumberRange> range = Range()) {
    if (!IsDigitOf(range->format(), character)) return true;
    character = UpcaseAscii(character);
  } else if (IsPassword()) {
    character = ReportPasswordKey(action);
    if (character == 0 || character == kRefusedCharacter) return false;
  }
  if (replaces) buffer_.Clear();
  // The reports may have bound the box anew.
  if (buffer_.size() < Limits().max_length) buffer_.Append(character);
  edited_ = true;
  return true;
}

bool CEditBoxControl::Erase() {
  if (!edited_ && !buffer_.empty()) Report({.kind = ITEM_EVENT_KIND::kEditing});
  if (buffer_.empty()) return false;
  buffer_.Truncate(buffer_.size() - 1);
  edited_ = true;
  if (IsPassword()) ReportPasswordKey(KEY_ACTION::kBackspace);
  return true;
}

bool CEditBoxControl::OnPlusOrMinus(KEY_ACTION action) {
  const bool plus = action == KEY_ACTION::kPlus;
  if (const std::optional<NumberRange> range = Range()) {
    // In an emptied box, minus begins a negative number.
    if (!plus && buffer_.empty() && range->HasNegatives()) {
      buffer_.Append(u'-');
      return true;
    }
    StepNumber(*range, plus);
    return false;
  }
  if (IsPassword() || !commit_on_leave_) return Type(action);

  activity = plus ? kEditBoxPlusActive : kEditBoxMinusActive;
  Commit();
  activity = 0;
  return true;
}

void CEditBoxControl::StepNumber(const NumberRange& range, bool up) {
  Report({.kind = ITEM_EVENT_KIND::kEditing});
  const std::optional<uint64_t> value = ParseBoundValueText(value_text_.view(), range.format());
  if (!value) return;
  const std::u16string text = IntegerToText(range.StepValue(*value, up), range.format());
  if (text.size() <= Limits().max_length) SetValueText(text);
  if (commit_on_leave_) Commit();
}

char16_t CEditBoxControl::ReportPasswordKey(KEY_ACTION action) {
  return Report({.kind = ITEM_EVENT_KIND::kKey, .key = action, .character = GetKeyChar()})
      .character;
}

// False for a password, which is done with only when the focus has moved on.
bool CEditBoxControl::Commit() {
  // First, as the report or the message box takes the focus away, which would commit again.
  edited_ = false;
  if (const std::optional<NumberRange> range = Range()) {
    CommitValue(*range);
  } else if (!IsPassword() || commit_password_) {
    CommitText();
  }
  return !IsPassword();
}

void CEditBoxControl::CommitValue(const NumberRange& range) {
  const std::optional<uint64_t> typed = ParseBoundValueText(buffer_.view(), range.format());
  if (!typed || buffer_.size() < Limits().min_length || !range.IsValueInRange(*typed)) {
    RestoreText();
    Report({.kind = ITEM_EVENT_KIND::kRangeError});
    return;
  }
  const uint64_t value = range.SnapValueToStep(*typed);
  SetValueText(IntegerToText(value, range.format()));
  ReportIfFocusable(ITEM_EVENT_KIND::kActivate, value);
}

void CEditBoxControl::CommitText() {
  if (buffer_.size() < Limits().min_length) return RestoreText();
  const Secret text = buffer_;
  value_text_ = text;
  Report({.kind = ITEM_EVENT_KIND::kActivate, .text = text.view()});
}

void CEditBoxControl::CommitOnLeave() {
  if (commit_on_leave_ && edited_) Commit();
}

bool CEditBoxControl::MoveToNextField() {
  for (CView* view = GetView()->GetParent(); view != nullptr; view = view->GetParent()) {
    if (view->OnKey(KEY_ACTION::kDown)) return true;
  }
  return false;
}

void CEditBoxControl::SetValueText(std::u16string_view text) {
  value_text_.Assign(text);
  RestoreText();
}

void CEditBoxControl::RestoreText() {
  buffer_.Assign(value_text_.view().substr(0, Limits().max_length));
  ShowText();
}

void CEditBoxControl::ShowText() {
  // A bound value may be longer than anything that can be typed.
  const bool is_cut = !edited_ && value_text_.size() > Limits().max_length;
  std::u16string_view text = is_cut ? value_text_.view() : buffer_.view();
  const std::u16string mask(IsPassword() ? buffer_.size() : 0, kMaskCharacter);
  if (IsPassword()) text = mask;

  std::optional<size_t> caret;
  if (Focused() && IsEnabled()) {
    text = TailThatFits(text, *label_);
    caret = text.size();
  }
  if (label_->style().caret != caret) label_->EditStyle().caret = caret;
  label_->SetText(text);
}
