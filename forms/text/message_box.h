// The text-mode message box: a title, a body, and a row of buttons or a progress bar.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/text/popup_window.h"
#include "forms/text/text_block.h"
#include "platform/protocols/post_services.h"

struct CONFIRM_PRESET;

// A layout byte has the buttons in its low nibble and the body's alignment above.
constexpr ButtonLayout ButtonsOf(ButtonLayout layout) {
  return static_cast<ButtonLayout>(static_cast<uint8_t>(layout) & 0x0F);
}
constexpr TextAlignment AlignmentOf(ButtonLayout layout) {
  return static_cast<TextAlignment>(static_cast<uint8_t>(layout) >> 4);
}
constexpr ButtonLayout WithAlignment(ButtonLayout buttons, TextAlignment alignment) {
  // The result is no named layout when it carries an alignment, but an enum with a fixed
  // underlying type holds any byte.
  // NOLINTNEXTLINE(clang-analyzer-optin.core.EnumCastOutOfRange)
  return static_cast<ButtonLayout>(static_cast<uint8_t>(buttons) | static_cast<uint8_t>(alignment)
                                                                       << 4);
}

// The first button is "Ok" or "Yes". Escape answers as the second would, in every layout.
inline constexpr uint8_t kFirstButton = 0;
inline constexpr uint8_t kEscapeChoice = 1;

class TuiMessageBox : public TuiPopupWindow {
 public:
  struct Content {
    std::u16string title = {};
    std::u16string body = {};
    ButtonLayout layout = ButtonLayout::kNone;
    BoxKind kind = BoxKind::kNormal;
    std::u16string status = {};               // On the bottom line of a box without buttons.
    std::vector<std::u16string> labels = {};  // Of ButtonLayout::kButtonList.
  };

  // The screen under the box is put back only while setup runs; otherwise that is up to the owner.
  explicit TuiMessageBox(Content content);

  // The box keeps its size.
  void SetBody(std::u16string body) { body_.SetText(std::move(body)); }
  void SetPercent(uint64_t percent);

  void Paint() override;
  bool OnAction(const TUI_ACTION& action) override;

  bool HasButtonRow() const { return buttons_ != ButtonLayout::kNone; }
  // The index of the button, once one has been chosen.
  std::optional<uint8_t> choice() const { return choice_; }

 private:
  bool ShowsStatus() const { return !HasButtonRow() || buttons_ == ButtonLayout::kProgress; }
  size_t RowsAroundBody() const;
  size_t ButtonRowWidth() const;
  size_t ButtonColumn(size_t index, size_t label_width) const;
  void DrawMessageBoxButtons(size_t row) const;
  void DrawProgress(size_t row) const;

  const ButtonLayout buttons_;
  const std::vector<std::u16string> labels_;
  const std::u16string status_;
  TuiTextBlock body_;
  uint8_t selected_ = 0;
  size_t percent_ = 0;
  std::optional<uint8_t> choice_;
};

// These show a box until a button is chosen, and return its index.
uint8_t RunMessageBox(TuiMessageBox& box);
uint8_t ShowConfirmBox(const CONFIRM_PRESET& message, ButtonLayout layout);
// "ERROR", with one of the driver's own strings and an "Ok" button.
void ShowErrorBox(EFI_STRING_ID text);
