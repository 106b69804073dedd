/*
 * Shows a date or a time as text and edits it in a popup of three columns. OpenPopup copies the
 * bound time into working_, Step changes that copy, and CommitPopup binds and reports it, while
 * the other ways of closing drop it. The popup is built on the first opening and reused later, so
 * its sizes, fonts and images are those set by then. column_ follows the keyboard focus, and the
 * date and time classes supply the text and the stepping of each column.
 */
#include "toolkit/widgets/picker.h"

#include <algorithm>
#include <limits>

#include "platform/calendar.h"
#include "platform/format.h"
#include "toolkit/containers/anchor_layout.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/input/focus_chain.h"
#include "toolkit/screen.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/image_attributes.h"

namespace {

using enum CONTROL_ATTRIBUTE;

constexpr int kLabelFontSize = 20;
constexpr int kColumnWidthAtFirst = 48;
constexpr int kColumnHeightAtFirst = 26;
constexpr int kArrowHeight = 20;
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;
constexpr int kLastMonth = 12;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;

// The values are column indices from left to right, and have to stay below kColumns.
enum DateColumn : size_t { kDay, kMonth, kYear };
enum TimeColumn : size_t { kHour, kMinute, kSecond };

constexpr ImageAttributes kIncrementImages[] = {
    {Look::kNormal, kIncrementFile, kIncrementPackage, kIncrementId},
    {Look::kHover, kIncrementFileHover, kIncrementPackageHover, kIncrementIdHover},
    {Look::kFocused, kIncrementFileFocused, kIncrementPackageFocused, kIncrementIdFocused},
};
constexpr ImageAttributes kDecrementImages[] = {
    {Look::kNormal, kDecrementFile, kDecrementPackage, kDecrementId},
    {Look::kHover, kDecrementFileHover, kDecrementPackageHover, kDecrementIdHover},
    {Look::kFocused, kDecrementFileFocused, kDecrementPackageFocused, kDecrementIdFocused},
};
constexpr ImageAttributes kSetImages[] = {
    {Look::kNormal, kSetFile, kSetPackage, kSetId},
    {Look::kHover, kSetFileHover, kSetPackageHover, kSetIdHover},
    {Look::kFocused, kSetFileFocused, kSetPackageFocused, kSetIdFocused},
};
constexpr ImageAttributes kCancelImages[] = {
    {Look::kNormal, kCancelFile, kCancelPackage, kCancelId},
    {Look::kHover, kCancelFileHover, kCancelPackageHover, kCancelIdHover},
    {Look::kFocused, kCancelFileFocused, kCancelPackageFocused, kCancelIdFocused},
};

// One step, from either end of the range round to the other. A stored value may lie outside the
// range; it steps on from where it is, as far as its field can hold it.
template <typename Field>
void StepRound(Field& field, int direction, int first, int last) {
  // The sum is done in int, so a byte field at 0 steps down to -1 and is caught instead of
  // wrapping to 255.
  const int from = field;
  int next = from + direction;
  // With years from 1990 to 2100, 2100 steps up to 1990, while a stored 1985 steps up to 1986. A
  // byte at 255 cannot hold 256 and goes to the first value.
  if (from == (direction > 0 ? last : first) || next < 0 ||
      next > std::numeric_limits<Field>::max()) {
    next = direction > 0 ? first : last;
  }
  field = static_cast<Field>(next);
}

}  // namespace

// A column's value, which takes the focus while the popup is open. Its keys climb to the picker.
class CPickerControl::ColumnLabel : public CTextLabel {
 public:
  ColumnLabel(CView* parent, CPickerControl* picker, size_t column)
      : CTextLabel(parent), picker_(picker), column_(column) {
    GetView()->SetAcceptsPointer(true);
    EditStyle().h_align = Align::kCenter;
    EditStyle().multiple_lines = false;
  }

  void OnFocusIn() override {
    // The focus decides the column, so arrow keys and any other way of focusing a label come
    // through here. All columns are drawn again, as the one left behind has to lose its highlight.
    picker_->column_ = column_;
    picker_->ShowColumns();
  }

 private:
  CPickerControl* picker_;
  size_t column_;
};

CPickerControl::CPickerControl(CView* parent)
    : CWidget(parent),
      value_label_(ContentView()->Add<CTextLabel>()),
      column_width_(ScaleX(kColumnWidthAtFirst)),
      column_height_(ScaleY(kColumnHeightAtFirst)) {
  style().text_colors.normal = gfx::kWhite;
  value_label_->EditStyle().font_size = ScaleY(kLabelFontSize);
  value_label_->EditStyle().multiple_lines = false;
}

CView* CPickerControl::GetContentView() { return value_label_->GetView(); }

void CPickerControl::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) ApplyAttribute(property);
  // The font is handed on after the loop, when all the attributes have been taken in.
  ApplyFont(value_label_);
  ApplyStateLook();
}

void CPickerControl::ApplyAttribute(const ITEM_PROPERTY& property) {
  const CONTROL_ATTRIBUTE id = property.id();
  if (id == kTextAlign) value_label_->EditStyle().v_align = property.align();
  if (id == kLabelRightReserve) value_label_->EditStyle().right_reserve = property.number();
  if (id == kLabelX) value_label_->GetView()->SetX(property.number());
  if (id == kColumnWidth) column_width_ = property.number();
  if (id == kColumnHeight) column_height_ = property.number();
  ApplyImageAttribute(property, kIncrementImages, increment_images_);
  ApplyImageAttribute(property, kDecrementImages, decrement_images_);
  ApplyImageAttribute(property, kSetImages, set_images_);
  ApplyImageAttribute(property, kCancelImages, cancel_images_);
}

void CPickerControl::BindData(BoundValue value) {
  // An empty value leaves the present one bound and shown.
  if (!value.has_value()) return;
  CWidget::BindData(std::move(value));
  value_label_->SetText(GetBoundValueText(BoundData(), ValueType()));
}

void CPickerControl::ApplyStateLook() {
  const PerLook<gfx::Color>& colors = style().text_colors;
  // Later tests win, so disabled goes before hover, and hover before focused. A colour of 0 counts
  // as not set and lets the earlier one stand.
  gfx::Color color = colors.normal;
  if (Focused() && colors.focused != 0) color = colors.focused;
  if (PointerOver() && colors.hover != 0) color = colors.hover;
  if (!IsEnabled() && colors.disabled != 0) color = colors.disabled;
  ShowTextColor(value_label_, color);
}

void CPickerControl::OnResizedWidth() {
  CWidget::OnResizedWidth();
  value_label_->GetView()->SetWidth(ContentView()->GetWidth());
}

void CPickerControl::OnResizedHeight() {
  CWidget::OnResizedHeight();
  value_label_->GetView()->SetHeight(ContentView()->GetHeight());
}

// Three rows of three, over Set and Cancel. The popup's width makes the layout break the rows.
void CPickerControl::BuildPopup() {
  constexpr int kCount = kColumns;
  const LayoutGrid grid = LayoutGrid::Of(style());
  // With columns of 48 and a spacing of 4, a row is 3 * 48 + 2 * 4 = 152 wide.
  const int row_width = kCount * column_width_ + (kCount - 1) * grid.spacing_x;
  popup_view_ = ContentView()->AddView();
  popup_view_->SetWidth(grid.start_x + row_width);
  auto* layout = popup_view_->UseLayout<CAnchorLayout>();
  layout->SetGrid(grid);

  // The order of adding is the order in which the layout places the children: the plus buttons,
  // the values, the minus buttons, then Set and Cancel.
  for (size_t i = 0; i < kColumns; ++i) AddArrowButton(i, 1);
  for (size_t i = 0; i < kColumns; ++i) {
    column_labels_[i] = popup_view_->Add<ColumnLabel>(this, i);
    column_labels_[i]->GetView()->SetSize(column_width_, column_height_);
    ApplyFont(column_labels_[i]);
  }
  for (size_t i = 0; i < kColumns; ++i) AddArrowButton(i, -1);
  // Two halves and one gap fill the row again: (152 - 4) / 2 = 74, and 74 + 4 + 74 = 152.
  const int half = (row_width - grid.spacing_x) / 2;
  AddButton(u"Set", set_images_, half, column_height_, [this] { CommitPopup(); });
  AddButton(u"Cancel", cancel_images_, half, column_height_, [this] { Cancel(); });
  // The extent is read last, when all the children are in the layout.
  popup_view_->SetHeight(layout->Extent());
}

void CPickerControl::AddArrowButton(size_t column, int direction) {
  const PerLook<ImageSource>& images = direction > 0 ? increment_images_ : decrement_images_;
  const char16_t* sign = direction > 0 ? u"+" : u"-";
  // The sign is a stand-by for a missing normal image; with an image the button has no legend.
  AddButton(images.normal.configured() ? u"" : sign, images, column_width_, ScaleY(kArrowHeight),
            [this, column, direction] { Step(column, direction); });
}

void CPickerControl::AddButton(std::u16string_view legend, const PerLook<ImageSource>& images,
                               int width, int height, Callback<void()> pressed) {
  CButtonControl* button = CButtonControl::AddInner(popup_view_, pressed);
  // The whole style is copied first, as the copy would otherwise overwrite the images set on the
  // next line.
  button->style() = style();
  button->style().images = images;
  const ITEM_PROPERTY attributes[] = {{kWidth, width},
                                      {kHeight, height},
                                      {kTextAlign, Align::kCenter},
                                      {kTextCrossAlign, Align::kCenter}};
  button->ApplyAttributes(attributes);
  button->SetText(legend);
}

// The labels are made in BuildPopup, so this may be called only once the popup has been built.
std::array<CView*, CPickerControl::kColumns> CPickerControl::ColumnViews() const {
  std::array<CView*, kColumns> views;
  std::ranges::transform(column_labels_, views.begin(), &CTextLabel::GetView);
  return views;
}

void CPickerControl::OpenPopup() {
  // Without a bound time there is nothing to copy into working_, so the popup stays closed.
  if (popup_open_ || !IsEnabled() || BoundData().time() == nullptr) return;
  if (popup_view_ == nullptr) BuildPopup();
  popup_open_ = true;
  // Edits go to this copy, so dropping it is all that cancelling takes.
  working_ = *BoundData().time();
  column_ = 0;
  ShowColumns();
  value_label_->GetView()->SetVisible(false);
  popup_view_->SetVisible(true);
  // Kept before the view grows, for ClosePopup to restore.
  closed_height_ = GetView()->GetHeight();
  GetView()->SetHeight(popup_view_->GetHeight() + 2 * ContentInsetY());

  // The columns have to be in the focus chain, right behind the picker, before the first of them
  // takes the focus.
  GetFocusChain().InsertAfter(GetView(), ColumnViews());
  SetKeyboardFocus(ColumnViews().front());
  Report({.kind = ITEM_EVENT_KIND::kTimer, .number = kPickerOpened});
}

void CPickerControl::ClosePopup() {
  // The flag is cleared before anything else, so a second call, or one made while the focus moves
  // below, returns at once.
  if (!std::exchange(popup_open_, false)) return;
  popup_view_->SetVisible(false);
  value_label_->GetView()->SetVisible(true);
  GetView()->SetHeight(closed_height_);

  // The focus goes back to the picker while the columns are still in the chain; removing them
  // first would take out the view that may hold it.
  SetKeyboardFocus(GetView());
  GetFocusChain().RemoveRange(ColumnViews());
  Report({.kind = ITEM_EVENT_KIND::kTimer, .number = kPickerClosed});
}

void CPickerControl::CommitPopup() {
  // The value is bound before the report, so the picker already holds the new time when its owner
  // hears of it. The closing report comes last.
  BindData(BoundValue::Time(working_));
  Report({.kind = ITEM_EVENT_KIND::kActivate, .time = working_});
  ClosePopup();
}

void CPickerControl::Cancel() {
  // A kActivate without a time tells the owner that nothing was chosen. Escape, by contrast,
  // closes the popup without this report.
  Report({.kind = ITEM_EVENT_KIND::kActivate});
  ClosePopup();
}

void CPickerControl::Step(size_t column, int direction) {
  // An arrow button steps its own column, which need not be the focused one, and column_ stays as
  // it is.
  StepColumn(working_, column, direction);
  ShowColumns();
}

void CPickerControl::ShowColumns() {
  const PerLook<gfx::Color>& colors = style().text_colors;
  for (size_t i = 0; i < kColumns; ++i) {
    column_labels_[i]->SetText(ColumnText(working_, i));
    ShowTextColor(column_labels_[i], i == column_ ? colors.focused : colors.normal);
    column_labels_[i]->GetView()->SetBackgroundColor(i == column_ ? style().fill_colors.focused
                                                                  : 0);
  }
}

void CPickerControl::OnClick(const PointerInput&) {
  if (GetView()->GetCanFocus()) OpenPopup();
}

void CPickerControl::OnPointerUpElsewhere(const PointerInput& input) {
  // A release over no target leaves the popup open, as does one inside the picker.
  if (input.target != nullptr && !input.target->IsWithin(GetView())) ClosePopup();
}

bool CPickerControl::OnKey(KEY_ACTION action) {
  if (popup_open_) return OnPopupKey(action);
  if (action != KEY_ACTION::kSelect) return CWidget::OnKey(action);
  OpenPopup();
  // An enabled picker uses up the key even when it has no time to open with; a disabled one lets
  // it go on.
  return IsEnabled();
}

bool CPickerControl::OnPopupKey(KEY_ACTION action) {
  switch (action) {
    case KEY_ACTION::kLeft:
      // Adding kColumns - 1 steps left without going below 0: from column 0, (0 + 2) % 3 is column
      // 2. column_ itself changes in ColumnLabel::OnFocusIn.
      SetKeyboardFocus(ColumnViews()[(column_ + kColumns - 1) % kColumns]);
      return true;
    case KEY_ACTION::kRight:
      SetKeyboardFocus(ColumnViews()[(column_ + 1) % kColumns]);
      return true;
    case KEY_ACTION::kUp:
    case KEY_ACTION::kDown:
      Step(column_, action == KEY_ACTION::kUp ? 1 : -1);
      return true;
    case KEY_ACTION::kSelect:
      CommitPopup();
      return true;
    case KEY_ACTION::kEscape:
      ClosePopup();
      return true;
    default:
      // The containers, or a hot key, are about to move the focus away.
      if (ViewActionOfKey(action) || action == KEY_ACTION::kNone) ClosePopup();
      // The key goes on unhandled, and if the popup was closed, it does so with the focus back on
      // the picker.
      return false;
  }
}

std::u16string CDatePickerControl::ColumnText(const EFI_TIME& time, size_t column) const {
  if (column == kYear) return Format(u"%04d", time.Year);
  return Format(u"%02d", column == kDay ? time.Day : time.Month);
}

void CDatePickerControl::StepColumn(EFI_TIME& time, size_t column, int direction) const {
  if (column == kDay) StepRound(time.Day, direction, 1, DaysInMonth(time.Year, time.Month));
  if (column == kMonth) StepRound(time.Month, direction, 1, kLastMonth);
  if (column == kYear) StepRound(time.Year, direction, kFirstYear, kLastYear);
  // Runs after a step in any column, since month and year also change the month's length: 31
  // January becomes 28 or 29 February, and 29 February 2024 becomes 28 February 2025.
  time.Day = std::min(time.Day, static_cast<uint8_t>(DaysInMonth(time.Year, time.Month)));
}

std::u16string CTimePickerControl::ColumnText(const EFI_TIME& time, size_t column) const {
  // The array is in the order of TimeColumn, so the two have to change together.
  return Format(u"%02d", std::array{time.Hour, time.Minute, time.Second}[column]);
}

void CTimePickerControl::StepColumn(EFI_TIME& time, size_t column, int direction) const {
  // The ranges start at 0, so hour 23 steps up to 0, and 0 steps down to 23. The columns do not
  // carry: minute 59 going to 0 leaves the hour alone.
  if (column == kHour) StepRound(time.Hour, direction, 0, kLastHour);
  if (column == kMinute) StepRound(time.Minute, direction, 0, kLastMinute);
  if (column == kSecond) StepRound(time.Second, direction, 0, kLastSecond);
}
