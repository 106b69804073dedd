#include "app/form_rows/rows.h"

#include "app/board/board_info.h"
#include "app/form_rows/pages.h"
#include "app/form_rows/question_actions.h"
#include "app/form_rows/question_values.h"
#include "app/items/navigation.h"
#include "app/items/templates.h"
#include "app/items/widgets.h"
#include "app/kit/styles.h"
#include "app/session/pointer_device.h"
#include "forms/callbacks.h"
#include "forms/conditions.h"
#include "forms/ifr_readers.h"
#include "forms/values.h"
#include "platform/board_variables.h"
#include "platform/text.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/picker.h"

namespace {

// --- The look ---

constexpr int kPadding = 4;  // Above and below a row's content.
constexpr int kLineHeight = 28;
constexpr int kPromptX = 14;
constexpr int kLinkPromptX = 34;
constexpr int kValueX = 510;
constexpr int kValueWidth = 280;
constexpr int kColumnGap = 12;
constexpr int kCellWidth = 54;
constexpr int kWideCellWidth = 66;
constexpr int kCellGap = 4;
constexpr int kRightEdge = kValueX + kValueWidth;

constexpr ITEM_PROPERTY_TEMPLATE kOperableRow[] = {FocusBackground(theme::kFocusTint),
                                                   HoverBackground(theme::kHoverTint)};
constexpr ITEM_PROPERTY_TEMPLATE kRowText[] = {kBodyText, Pinned(), FitHeight(),
                                               Set(Attr::kFixedHeight, kLineHeight)};
constexpr ITEM_PROPERTY_TEMPLATE kRowButton[] = {Pinned(),
                                                 Height(kLineHeight),
                                                 FontSize(theme::kBodySize),
                                                 AlignLegend(Align::kStart),
                                                 TextColor(theme::kText),
                                                 HoverText(theme::kText),
                                                 FocusText(theme::kAccent),
                                                 DisabledText(theme::kDisabledText)};
constexpr ITEM_PROPERTY_TEMPLATE kValueCell[] = {kBodyText,
                                                 Pinned(),
                                                 FontSize(theme::kCaptionSize),
                                                 TextColor(theme::kAccent),
                                                 AlignText(Align::kCenter),
                                                 Background(theme::kCard)};
constexpr ITEM_PROPERTY_TEMPLATE kPicker[] = {FontSize(theme::kBodySize),
                                              Set(Attr::kTextAlign, Align::kCenter),
                                              TextColor(theme::kText),
                                              HoverText(theme::kText),
                                              FocusText(theme::kAccent),
                                              DisabledText(theme::kDisabledText),
                                              FocusFill(theme::kFocusTint),
                                              Flowing(0, 0, kCellGap, kCellGap),
                                              Set(Attr::kColumnWidth, 44),
                                              Set(Attr::kIncrementId, IMG_PICKER_UP),
                                              Set(Attr::kIncrementIdHover, IMG_PICKER_UP_HOVER),
                                              Set(Attr::kDecrementId, IMG_PICKER_DOWN),
                                              Set(Attr::kDecrementIdHover, IMG_PICKER_DOWN_HOVER),
                                              Set(Attr::kSetId, IMG_PICKER_BUTTON),
                                              Set(Attr::kSetIdHover, IMG_PICKER_BUTTON_HOVER),
                                              Set(Attr::kCancelId, IMG_PICKER_BUTTON),
                                              Set(Attr::kCancelIdHover, IMG_PICKER_BUTTON_HOVER)};

constexpr auto Column(int left, int right, int padding = kPadding) {
  return ITEM_PROPERTY_TEMPLATE({Attr::kX, left}, {Attr::kY, padding},
                                {Attr::kWidth, right - left});
}

// What decides which items a row has.
struct RowShape {
  enum class Form { kQuestion, kButton, kLink, kSubtitle, kSpacer, kText, kSeparator };

  Form form = Form::kQuestion;
  std::optional<ValueWidget> value = std::nullopt;
  HardwareColumns cells = HardwareColumns::kNone;
  bool small_print = false;

  bool operator==(const RowShape&) const = default;
};

RowShape::Form FormOf(const RowControl& row) {
  using enum RowShape::Form;
  if (row.control.IsPageLink()) return kLink;
  switch (row.control.kind) {
    case FORM_CTL_ACTION:
    case FORM_CTL_PASSWORD:
      return kButton;
    case FORM_CTL_SUBTITLE:
      return Trim(std::u16string_view(row.Prompt())).empty() ? kSpacer : kSubtitle;
    case FORM_CTL_TEXT:
      return row.Prompt() == kSeparatorPrompt ? kSeparator : kText;
    default:
      return kQuestion;
  }
}

RowShape ShapeOf(const RowControl& row) {
  const FORM_CONTROL& control = row.control;
  RowShape shape{.form = FormOf(row), .value = MapControlToItem(control)};
  if (control.kind == FORM_CTL_TEXT && IfrTextStringId(control.opcode) == 0) shape.value.reset();
  if (const FORM_PAGE* page = GetPageRecord(control.page)) {
    shape.small_print = IsBoardForm(*page, kFormSmallPrint);
    const bool tuning = IsBoardForm(*page, kFormTuning) || IsBoardForm(*page, kFormDramTimings);
    if (tuning && (control.kind == FORM_CTL_ONE_OF || control.kind == FORM_CTL_STRING)) {
      shape.cells = IsHardwareValueItem(control.prompt_id);
    }
  }
  return shape;
}

// A box that commits on leave gives plus and minus to the board, which steps its voltages by them.
// In another driver's text they have to be typed.
bool CommitsOnLeave(const FORM_CONTROL& control) {
  const FORM_PAGE* page = GetPageRecord(control.page);
  return control.kind == FORM_CTL_NUMERIC ||
         (page != nullptr && page->FormsetGuid() == kBoardFormsetGuid);
}

// --- Timed refresh ---

// In seconds, for the readings that the board's own rows show.
constexpr int kReadingInterval = 3;

// The monitor's readings are one-ofs whose driver rewrites their text when it is called.
bool IsMonitorReading(const FORM_CONTROL& control) {
  const FORM_PAGE* page = GetPageRecord(control.page);
  return control.refresh_ticks() == 0 && control.kind == FORM_CTL_ONE_OF &&
         control.Has(CTL_INTERACTIVE) && page != nullptr && IsBoardForm(*page, kFormMonitor);
}

// In seconds; 0 for never.
int RefreshInterval(const FORM_CONTROL& control) {
  const int ticks = control.refresh_ticks();
  if (ticks == 0) return IsMonitorReading(control) ? kReadingInterval : 0;
  if (control.kind == FORM_CTL_ACTION) return ticks;
  return std::max(1, ticks / (kRefreshTicksPerSecond * (IsDateOrTime(control) ? 1 : 2)));
}

void ReloadValue(const FORM_CONTROL& control) {
  if (IsMonitorReading(control)) {
    SaveOldControlValue(nullptr);
    CallControlCallback(control, control.question_id, ENGINE_CALLBACK_ACTION::kChange);
  } else if (control.kind != FORM_CTL_ACTION) {
    LoadControlValue(control);
  } else if (IsTimedAction(control) && control.Has(CTL_INTERACTIVE)) {
    CallActionCallback(control, control.question_id);
  }
}

class Countdown {
 public:
  // True every `interval` calls.
  bool Tick(int interval) {
    if (interval == 0 || ++elapsed_ < interval) return false;
    elapsed_ = 0;
    return true;
  }

 private:
  int elapsed_ = 0;
};

// --- The sources ---

// The row's panel. It evaluates the conditions once for all the items in it.
class RowSource : public ITEM_SOURCE {
 public:
  RowSource(RowControl row, RowShape shape, RowFocusCallback on_focus)
      : row_(std::move(row)), shape_(shape), on_focus_(on_focus) {}

  const RowControl& row() const { return row_; }
  const FORM_CONTROL& control() const { return row_.control; }
  const RowShape& shape() const { return shape_; }
  CONTROL_STATE state() const { return state_; }
  void Rebind(RowControl row) { row_ = std::move(row); }

  CONTROL_STATE State() override {
    const CTL_CONDITION_STATE condition = GetControlConditionState(control());
    state_ = condition == COND_SUPPRESSED
                 ? CONTROL_STATE::kHidden
                 : EnabledIf(condition != COND_GRAYED && !control().Has(CTL_READ_ONLY));
    return state_;
  }

  bool HasHandler() const override { return true; }

  bool OnEvent(ItemEvent& event) override {
    if (event.kind != ITEM_EVENT_KIND::kRowFocus) return false;
    const bool entered = !event.number;
    if (on_focus_) on_focus_(entered ? &row_ : nullptr);
    if (!entered && on_leave) on_leave();
    return true;
  }

  bool OnRefreshTick() override {
    // Also while the row is hidden: the conditions of other rows may read its value.
    if (!countdown_.Tick(RefreshInterval(control()))) return false;
    ReloadValue(control());
    return true;
  }

  Callback<void()> on_leave;

 private:
  RowControl row_;
  RowShape shape_;
  RowFocusCallback on_focus_;
  CONTROL_STATE state_ = CONTROL_STATE::kNormal;
  Countdown countdown_;
};

// An item in a row. It shares the row's state.
class RowPart : public ITEM_SOURCE {
 public:
  explicit RowPart(Ref<RowSource> row) : row_(std::move(row)) {}

  CONTROL_STATE State() override { return row_->state(); }

 protected:
  const FORM_CONTROL& control() const { return row_->control(); }
  bool hidden() const { return row_->state() == CONTROL_STATE::kHidden; }

  const Ref<RowSource> row_;
};

class PromptSource : public RowPart {
 public:
  using RowPart::RowPart;

  BoundValue Data() override {
    return hidden() ? BoundValue() : BoundValue::Text(row_->row().Prompt());
  }
  bool Focusable() const override { return node()->kind == ITEM_KIND::kButton; }
  bool HasHandler() const override { return true; }

  bool OnEvent(ItemEvent& event) override {
    if (event.kind == ITEM_EVENT_KIND::kActivate) {
      ActivateStatement(control());
    } else if (event.kind == ITEM_EVENT_KIND::kTextClick && row_->node() != nullptr) {
      FocusItem(*row_->node());
    } else {
      return false;
    }
    return true;
  }
};

class EditorSource : public RowPart {
 public:
  explicit EditorSource(Ref<RowSource> row) : RowPart(std::move(row)) {
    row_->on_leave = [this] { CommitTypedText(); };
  }
  ~EditorSource() override {
    row_->on_leave = {};
    SetPicking(false);
  }

  BoundValue Data() override { return hidden() ? BoundValue() : GetItemData(control()); }
  VALUE_SOURCE Values() override { return hidden() ? VALUE_SOURCE() : BuildValueSource(control()); }
  bool Focusable() const override {
    // The real-time clock is set in the dialog of the header's clock.
    return IsDateOrTime(control()) ? !IsClockControl(control()) : node()->kind != ITEM_KIND::kText;
  }
  bool HasHandler() const override { return Focusable(); }

  bool OnEvent(ItemEvent& event) override {
    switch (event.kind) {
      case ITEM_EVENT_KIND::kEditing:
        editing_ = true;
        return true;
      case ITEM_EVENT_KIND::kActivate:
        // Whatever becomes of the change, the widget shows what the cache holds afterwards.
        ShowCachedValue();
        ChangeQuestionValue(control(), event);
        return true;
      case ITEM_EVENT_KIND::kCancel:
        return TakeBackTypedText();
      case ITEM_EVENT_KIND::kTimer:
        SetPicking(event.number == kPickerOpened);
        return true;
      default:
        return false;
    }
  }

 private:
  void ShowCachedValue() {
    editing_ = false;
    if (node() != nullptr) node()->MarkDirty(ITEM_DIRTY::kText);
  }

  bool TakeBackTypedText() {
    if (!editing_) return false;
    ShowCachedValue();
    ApplyItemDirtyFlags(*node());
    return true;
  }

  // For the boxes that do not commit on leave by themselves.
  void CommitTypedText() {
    const bool pending = std::exchange(editing_, false) && !CommitsOnLeave(control());
    if (pending && node() != nullptr && node()->view() != nullptr) {
      node()->view()->OnKey(KEY_ACTION::kSelect);
    }
  }

  // The rows hold still while a picker is open.
  void SetPicking(bool picking) {
    if (std::exchange(picking_, picking) != picking) TimedRefreshFlag = !picking;
  }

  bool editing_ = false;
  bool picking_ = false;
};

// A live reading of the hardware beside the question that sets it.
class CellSource : public RowPart {
 public:
  CellSource(Ref<RowSource> row, uint8_t column) : RowPart(std::move(row)), column_(column) {}

  BoundValue Data() override {
    if (!text_ && !hidden()) text_ = GetHardwareValueText(control().prompt_id, column_);
    return text_ ? BoundValue::Text(Trim(std::u16string_view(*text_))) : BoundValue();
  }

  bool OnRefreshTick() override {
    if (!countdown_.Tick(kReadingInterval) || !node()->view()->IsOnScreen()) return false;
    text_.reset();
    return true;
  }

 private:
  uint8_t column_;
  std::optional<std::u16string> text_;
  Countdown countdown_;
};

// --- Building ---

// Lines of information stand closer than rows that are operated.
int PaddingOf(const RowShape& shape) {
  if (shape.form == RowShape::Form::kSeparator) return 2 * kPadding;
  return shape.form == RowShape::Form::kText ? 0 : kPadding;
}

ITEM_TEMPLATE Prompt(const Ref<RowSource>& row, ITEM_KIND kind, ItemStyle style) {
  return {kind, MakeRef<PromptSource>(row), BOUND_VALUE_TYPE::kText, style};
}

ITEM_TEMPLATE Decoration(const Ref<RowSource>& row, ITEM_KIND kind, ItemStyle style) {
  return {kind, MakeRef<RowPart>(row), BOUND_VALUE_TYPE::kNone, style};
}

ITEM_TEMPLATE Value(const Ref<RowSource>& row) {
  const auto [kind, type] = *row->shape().value;
  ITEM_TEMPLATE value(kind, MakeRef<EditorSource>(row), type, {Pinned()});
  constexpr ITEM_PROPERTY_TEMPLATE kPlace = Box(kValueX, kPadding, kValueWidth, kLineHeight);
  switch (kind) {
    case ITEM_KIND::kComboBox:
      return value.With({kComboBox, kPlace});
    case ITEM_KIND::kToggle:
      return value.With({kToggle, At(kValueX, kPadding)});
    case ITEM_KIND::kEditBox:
      return value.With(
          {kField, kPlace, Set(Attr::kCommitOnLeave, CommitsOnLeave(row->control()))});
    case ITEM_KIND::kDatePicker:
    case ITEM_KIND::kTimePicker:
      return value.With({kPicker, Column(kValueX + kFieldIndent, kRightEdge), Height(kLineHeight)});
    default:
      return value.With(
          {kRowText, Column(kValueX + kFieldIndent, kRightEdge, PaddingOf(row->shape()))});
  }
}

// Adds the cells from right to left and returns where they begin.
int AddHardwareCells(ITEM_TEMPLATE& group, const Ref<RowSource>& row) {
  int left = kValueX - kColumnGap + kCellGap;
  const auto add = [&](uint8_t column, int width) {
    left -= width + kCellGap;
    group.Holding({{ITEM_KIND::kText,
                    MakeRef<CellSource>(row, column),
                    BOUND_VALUE_TYPE::kText,
                    {kValueCell, Box(left, kPadding + 2, width, kLineHeight - 4)}}});
  };
  if (row->shape().cells == HardwareColumns::kVoltage) add(kVoltageColumn, kWideCellWidth);
  if (row->shape().cells == HardwareColumns::kChannels) {
    add(kChannelBColumn, kCellWidth);
    add(kChannelAColumn, kCellWidth);
  }
  return left - kCellGap;
}

void AddPromptAndValue(ITEM_TEMPLATE& group, const Ref<RowSource>& row) {
  const RowShape& shape = row->shape();
  const int prompt_end = shape.value ? AddHardwareCells(group, row) : kRightEdge;
  const bool is_text = shape.form == RowShape::Form::kText;
  const auto font = FontSize(is_text && shape.small_print ? theme::kCaptionSize : theme::kBodySize);
  group.Holding({Prompt(row, ITEM_KIND::kText,
                        {kRowText, font, TextColor(is_text ? theme::kSoftText : theme::kText),
                         Column(kPromptX, prompt_end, PaddingOf(shape))})});
  if (shape.value) group.Holding({Value(row).With({font})});
}

void AddRowItems(ITEM_TEMPLATE& group, const Ref<RowSource>& row) {
  using enum RowShape::Form;
  switch (row->shape().form) {
    case kLink:
      group.With({kOperableRow})
          .Holding(
              {Decoration(row, ITEM_KIND::kImage,
                          {Pinned(), Picture(IMG_LINK_ARROW), Box(12, kPadding + 6, 16, 16)}),
               Prompt(row, ITEM_KIND::kButton, {kRowButton, Column(kLinkPromptX, kRightEdge)})});
      break;
    case kButton:
      group.With({kOperableRow})
          .Holding({Prompt(row, ITEM_KIND::kButton, {kRowButton, Column(kPromptX, kRightEdge)})});
      break;
    case kSubtitle:
      group.Holding(
          {Prompt(row, ITEM_KIND::kText,
                  {kRowText, Font(theme::kMediumFont), TextColor(theme::kMutedText),
                   Column(kPromptX, kRightEdge),
                   FontSize(row->shape().small_print ? theme::kCaptionSize : theme::kBodySize)})});
      break;
    case kSpacer:
      group.Holding({Decoration(row, ITEM_KIND::kPage, {Pinned(), Box(0, kPadding, 1, 2)})});
      break;
    case kSeparator:
      group.Holding({Decoration(row, ITEM_KIND::kPage,
                                {Pinned(), Column(kPromptX, kRightEdge, PaddingOf(row->shape())),
                                 Height(1), Background(theme::kHairline)})});
      break;
    case kText:
      AddPromptAndValue(group, row);
      break;
    case kQuestion:
      AddPromptAndValue(group.With({kOperableRow}), row);
      break;
  }
}

Ref<ITEM_NODE> BuildRow(RowControl row, RowShape shape, RowFocusCallback on_focus) {
  const auto source = MakeRef<RowSource>(std::move(row), shape, on_focus);
  ITEM_TEMPLATE group(ITEM_KIND::kTitledPanel, source, BOUND_VALUE_TYPE::kNone,
                      {Width(kRowWidth), FitHeight(), Flowing(0, PaddingOf(shape), 0, 0)});
  AddRowItems(group, source);
  return group;
}

RowSource& SourceOf(const ITEM_NODE& row) { return static_cast<RowSource&>(*row.source); }

bool TickSubtree(const ITEM_NODE& node) {
  bool changed = node.view() != nullptr && node.source->OnRefreshTick();
  for (const Ref<ITEM_NODE>& child : std::vector(node.children)) changed |= TickSubtree(*child);
  return changed;
}

}  // namespace

Ref<ITEM_NODE> BuildControlGroup(RowControl row, RowFocusCallback on_focus) {
  const RowShape shape = ShapeOf(row);
  return BuildRow(std::move(row), shape, on_focus);
}

void BindControlRows(ITEM_NODE& list, std::vector<RowControl> rows, RowFocusCallback on_focus) {
  const LayoutHold hold(GetItemContentView(list));
  // Rows can only be appended, so all that follows the first misfit is built anew.
  size_t kept = 0;
  for (; kept < std::min(rows.size(), list.children.size()); ++kept) {
    RowSource& source = SourceOf(*list.children[kept]);
    const bool same_statement = RowKey::Of(source.control()) == RowKey::Of(rows[kept].control);
    if (!same_statement || source.shape() != ShapeOf(rows[kept])) break;
    source.Rebind(std::move(rows[kept]));
  }
  while (list.children.size() > kept) RemoveItemChild(list, *list.children.back());
  for (RowControl& row : std::span(rows).subspan(kept)) {
    AppendItemChild(list, BuildControlGroup(std::move(row), on_focus));
  }
}

ITEM_NODE* FindControlRow(const ITEM_NODE& list, RowKey key) {
  for (const Ref<ITEM_NODE>& row : list.children) {
    if (RowKey::Of(SourceOf(*row).control()) == key) return row.get();
  }
  return nullptr;
}

const RowControl& GetRowControl(const ITEM_NODE& row) { return SourceOf(row).row(); }

void RefreshTimedControls(ITEM_NODE& list) {
  if (!TimedRefreshFlag || !PageSettledFlag || IsPointerDragging()) return;
  const Ref<ITEM_NODE> keep(&list);
  bool values_changed = false;
  for (const Ref<ITEM_NODE>& row : std::vector(list.children)) {
    if (!TickSubtree(*row)) continue;
    const bool only_a_display = IsDateOrTime(SourceOf(*row).control()) ||
                                SourceOf(*row).shape().cells != HardwareColumns::kNone;
    if (only_a_display) {
      UpdateItems(*row);
    } else {
      values_changed = true;
    }
  }
  // Other rows' conditions and texts may depend on what was reloaded.
  if (values_changed) UpdateItems(list);
}
