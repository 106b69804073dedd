#include "forms/text/popup_window.h"

#include "core/screen/text_drawing.h"
#include "core/screen/text_layout.h"

TuiPopupWindow::TuiPopupWindow(std::u16string title) : title_(std::move(title)) {
  foreground_ = colors_.popup_foreground;
  background_ = colors_.popup_background;
}

TuiPopupWindow::~TuiPopupWindow() {
  if (!saved_screen_) return;
  RestoreScreen();
  FlushScreen();
}

bool TuiPopupWindow::SetFocused(bool focused) {
  focused_ = focused;
  return true;
}

void TuiPopupWindow::UseBands(std::u16string_view footer) {
  bands_ = true;
  footer_.clear();
  if (!footer.empty()) footer_ = WrapText(footer, SIZE_MAX);
}

void TuiPopupWindow::KeepScreen() {
  if (!saved_screen_) saved_screen_ = SaveScreenBuffer();
}

void TuiPopupWindow::RestoreScreen() {
  if (!saved_screen_) return;
  ActiveScreen() = *saved_screen_;
  MarkAllRowsDirty();
}

// A band is its lines and one line of frame.
size_t TuiPopupWindow::TitleBandRows() const { return bands_ && !title_.empty() ? 2 : 0; }
size_t TuiPopupWindow::FooterBandRows() const { return footer_.empty() ? 0 : footer_.size() + 1; }

void TuiPopupWindow::Place() {
  // Boxes are never filled into the screen's last row and column.
  const size_t rows = ScreenGeometry.rows - 1;
  if (area_.width >= ScreenGeometry.columns) {
    area_.width = Remaining(ScreenGeometry.columns, kScreenMargin);
  }
  area_.height = std::min(area_.height, Remaining(rows, TitleBandRows()));
  const size_t footer_room = Remaining(rows, TitleBandRows() + area_.height + 1);
  footer_.resize(std::min(footer_.size(), footer_room));

  const size_t lowest = Remaining(rows, area_.height + FooterBandRows());
  const size_t centred = (ScreenGeometry.rows - area_.height) / 2;
  MoveTo((ScreenGeometry.columns - area_.width) / 2,
         std::max(std::min(centred, lowest), TitleBandRows()));
}

void TuiPopupWindow::Paint() {
  Place();
  if (bands_) {
    DrawBands();
  } else {
    DrawBox(area_, attribute(), {.shadow = shadow_});
    DrawTitle(area_.row);
  }
  MarkRowsDirty(area_.row - TitleBandRows(), area_.row + area_.height + FooterBandRows());
}

TUI_ACTION TuiPopupWindow::RunUntilKey(TuiActionSource& source) {
  Paint();
  FlushScreen();
  PlaceCursor();
  const TUI_ACTION key = source.WaitForKey();
  OnAction(key);
  return key;
}

void TuiPopupWindow::DrawBands() const {
  DrawBox({area_.column, area_.row - TitleBandRows(), area_.width,
           TitleBandRows() + area_.height + FooterBandRows()},
          attribute());
  if (!title_.empty()) {
    DrawTitle(area_.row - 1);
    DrawSeparator(area_.row);
  }
  if (!footer_.empty()) DrawSeparator(area_.row + area_.height - 1);
  for (size_t i = 0; i < footer_.size(); ++i)
    DrawPopupLine(footer_[i], area_.row + area_.height + i);
}

void TuiPopupWindow::DrawTitle(size_t row) const { DrawPopupLine(title_, row); }

void TuiPopupWindow::DrawPopupLine(std::u16string_view text, size_t row) const {
  if (text.empty()) return;
  const std::u16string line =
      u' ' + ShortenToCells(text, Remaining(area_.width, kSidePadding)) + u' ';
  DrawAlignedString(area_.column, area_.column + area_.width, row, TextAlignment::kCenter, line,
                    kKeepAttribute);
}

void TuiPopupWindow::DrawSeparator(size_t row) const {
  const std::u16string line(Remaining(area_.width, kFrameSize), u'─');
  DrawStringAt(area_.column, row, u'├' + line + u'┤', kKeepAttribute);
}
