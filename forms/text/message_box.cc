#include "forms/text/message_box.h"

#include "core/hii_strings.h"
#include "core/screen/console_strings.h"
#include "core/screen/graphics_screen.h"
#include "core/screen/text_layout.h"
#include "core/state.h"
#include "generated/strings.h"
#include "platform/format.h"
#include "platform/protocols/setup_data_access.h"
#include "platform/uefi/console.h"

namespace {

constexpr size_t kMaxWidth = 45;
constexpr size_t kMaxLabelWidth = 10;
constexpr size_t kStatusPadding = 8;
constexpr size_t kRowsAboveBody = 2;  // The frame and a blank row; as many follow the body.
constexpr size_t kButtonRows = 2;     // A separator and the buttons.
constexpr size_t kFullPercent = 100;

struct BoxColors {
  uint8_t foreground;
  uint8_t background;
};

BoxColors ColorsOf(BoxKind kind) {
  const auto colors = [](uint8_t foreground, uint8_t background) {
    return BoxColors{foreground, EFI_TEXT_ATTR(EFI_BLACK, background)};
  };
  switch (kind) {
    case BoxKind::kNote:
      return colors(EFI_BLUE, EFI_LIGHTGRAY);
    case BoxKind::kSuccess:
      return colors(EFI_WHITE, EFI_GREEN);
    case BoxKind::kWarning:
    case BoxKind::kError:
      return colors(EFI_WHITE, EFI_RED);
    case BoxKind::kPlain:
    case BoxKind::kPlainAlternate:
      return colors(EFI_WHITE, EFI_LIGHTGRAY);
    default:
      return colors(EFI_WHITE, EFI_BLUE);
  }
}

std::u16string FitButtonLabel(EFI_STRING_ID id) {
  return std::u16string(CutToCells(GetConsoleString(id), kMaxLabelWidth));
}

std::vector<std::u16string> ButtonLabels(TuiMessageBox::Content& content) {
  switch (ButtonsOf(content.layout)) {
    case ButtonLayout::kNone:
    case ButtonLayout::kProgress:
      return {};
    case ButtonLayout::kOkCancel:
      return {FitButtonLabel(STR_OK), FitButtonLabel(STR_CANCEL)};
    case ButtonLayout::kYesNo:
      return {FitButtonLabel(STR_YES), FitButtonLabel(STR_NO)};
    case ButtonLayout::kButtonList:
      return std::move(content.labels);
    default:
      return {FitButtonLabel(STR_OK)};
  }
}

// The bar grows in equal steps, so it uses a number of its cells that divides 100, or nearly does.
size_t CountProgressBlocks(size_t percent, size_t cells) {
  if (percent == kFullPercent || cells == 0) return cells;
  size_t resolution = std::min(cells, kFullPercent);
  while (kFullPercent % resolution > 2) --resolution;
  const size_t step = kFullPercent / resolution;
  return std::min((percent + step - 1) / step, cells);
}

}  // namespace

TuiMessageBox::TuiMessageBox(Content content)
    : TuiPopupWindow(std::move(content.title)),
      buttons_(ButtonsOf(content.layout)),
      labels_(ButtonLabels(content)),
      status_(std::move(content.status)) {
  const BoxColors colors = ColorsOf(content.kind);
  SetColors(colors.foreground, colors.background);

  size_t width = std::max(WidestLine(content.body), StringCells(title_)) + kSidePadding;
  if (StringCells(status_) + kSidePadding > width) width = StringCells(status_) + kStatusPadding;
  width = std::min(std::max(width, ButtonRowWidth()), kMaxWidth);

  body_.SetText(std::move(content.body));
  body_.SetColors(colors.foreground, colors.background);
  body_.SetAlignment(AlignmentOf(content.layout));
  body_.Resize(width - kFrameSize, 0);
  Resize(width, body_.MeasureHeight() + RowsAroundBody());

  if (EngineState == ENGINE_STATE::kSetupRunning) KeepScreen();
  if (EngineState == ENGINE_STATE::kBooting) {
    ClearGraphicsScreen();
    ResetScreenBuffer();
    InvalidateScreenShadow();
  }
}

void TuiMessageBox::SetPercent(uint64_t percent) { percent_ = std::min(percent, kFullPercent); }

size_t TuiMessageBox::RowsAroundBody() const {
  return 2 * kRowsAboveBody + (HasButtonRow() ? kButtonRows : 0);
}

// A box with a very short text still has to keep its buttons apart.
size_t TuiMessageBox::ButtonRowWidth() const {
  size_t widest = 0;
  for (const std::u16string& label : labels_) widest = std::max(widest, StringCells(label));
  return (labels_.size() + 1) * (widest + kFrameSize);
}

size_t TuiMessageBox::ButtonColumn(size_t index, size_t label_width) const {
  if (buttons_ == ButtonLayout::kButtonList) {
    const size_t slot = area_.width / labels_.size();
    return area_.column + slot * index + (slot - label_width) / 2;
  }
  if (labels_.size() == 1) return area_.column + area_.width / 2;
  constexpr size_t kLeftShift = 2;
  return area_.column + (index + 1) * (area_.width / 3) - kLeftShift;
}

void TuiMessageBox::Paint() {
  TuiPopupWindow::Paint();
  // The blank row below the body takes the line by which a later body may be longer.
  body_.MoveTo(area_.column + 1, area_.row + kRowsAboveBody);
  body_.Resize(Remaining(area_.width, kFrameSize), Remaining(area_.height + 1, RowsAroundBody()));
  body_.Paint();

  const size_t bottom = area_.row + area_.height - 1;
  if (HasButtonRow()) DrawSeparator(bottom - kButtonRows);
  DrawMessageBoxButtons(bottom - 1);
  if (buttons_ == ButtonLayout::kProgress) DrawProgress(bottom - 1);
  if (ShowsStatus()) DrawPopupLine(status_, bottom);
}

void TuiMessageBox::DrawMessageBoxButtons(size_t row) const {
  for (size_t i = 0; i < labels_.size(); ++i) {
    const std::u16string_view label = CutToCells(labels_[i], area_.width / labels_.size());
    DrawStringAt(ButtonColumn(i, StringCells(label)), row, label,
                 i == selected_ ? kBrightAttribute : attribute());
  }
}

void TuiMessageBox::DrawProgress(size_t row) const {
  const std::u16string percent = Format(u"%d", percent_) + u'%';
  DrawStringAt(area_.column + area_.width / 2 - percent.size() / 2, row - 1, percent, attribute());
  const std::u16string bar(CountProgressBlocks(percent_, Remaining(area_.width, kFrameSize)), u'█');
  DrawStringAt(area_.column + 1, row, bar, background_ | EFI_CYAN);
}

bool TuiMessageBox::OnAction(const TUI_ACTION& action) {
  if (!action.IsKey()) return false;
  switch (action.Meaning()) {
    case KEY_ACTION::kLeft:
      if (selected_ > 0) --selected_;
      break;
    case KEY_ACTION::kRight:
      if (selected_ + 1u < labels_.size()) ++selected_;
      break;
    case KEY_ACTION::kSelect:
      if (HasButtonRow()) choice_ = selected_;
      break;
    case KEY_ACTION::kEscape:
      choice_ = kEscapeChoice;
      break;
    default:
      break;
  }
  return true;
}

uint8_t RunMessageBox(TuiMessageBox& box) {
  TuiActionSource source;
  while (!box.choice()) box.RunUntilKey(source);
  return *box.choice();
}

uint8_t ShowConfirmBox(const CONFIRM_PRESET& message, ButtonLayout layout) {
  const auto package = reinterpret_cast<EFI_HII_HANDLE>(message.hii_handle);
  TuiMessageBox box({.title = GetConsoleString(package, message.title_id),
                     .body = GetConsoleString(package, message.body_id),
                     .layout = layout});
  return RunMessageBox(box);
}

void ShowErrorBox(EFI_STRING_ID text) {
  ShowConfirmBox({.title_id = STR_ERROR, .body_id = text}, ButtonLayout::kOk);
}
