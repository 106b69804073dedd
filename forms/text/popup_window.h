// A framed window in the middle of the text screen: the base of every text-mode popup.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/text/control.h"

class TuiPopupWindow : public TuiControl {
 public:
  // A popup that would be wider than the screen leaves this many columns free.
  static constexpr size_t kScreenMargin = 10;
  // The frame and a blank, on both sides.
  static constexpr size_t kSidePadding = 4;

  // An empty title is none.
  explicit TuiPopupWindow(std::u16string title);
  ~TuiPopupWindow() override;

  void Paint() override;
  bool SetFocused(bool focused) override;

  // Fits the window and its bands to the screen and centres it. Paint does so too.
  void Place();
  // Shows the popup and waits for a key, which the popup has seen when this returns.
  TUI_ACTION RunUntilKey(TuiActionSource& source);

 protected:
  // The title moves from the frame's top line into a band above, and the footer gets one below.
  void UseBands(std::u16string_view footer);
  // What the screen holds now is put back when the popup ends.
  void KeepScreen();
  void RestoreScreen();

  virtual void DrawTitle(size_t row) const;
  // Centred, with a blank on either side.
  void DrawPopupLine(std::u16string_view text, size_t row) const;
  // A line from side to side.
  void DrawSeparator(size_t row) const;
  // Runs after the flush, which hides the cursor.
  virtual void PlaceCursor() const {}

  std::u16string title_;
  bool shadow_ = true;

 private:
  size_t TitleBandRows() const;
  size_t FooterBandRows() const;
  void DrawBands() const;

  bool bands_ = false;
  std::vector<std::u16string> footer_;
  std::unique_ptr<SCREEN_BUFFER> saved_screen_;
};
