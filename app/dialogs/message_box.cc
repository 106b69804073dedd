#include "app/dialogs/message_box.h"

#include "app/items/navigation.h"
#include "app/kit/popup.h"
#include "core/hii_strings.h"
#include "generated/strings.h"

namespace {

// The band grows with the text, so that a short question is not lost in it.
PopupLayout LayoutFor(std::u16string_view body) {
  constexpr size_t kCharactersPerLine = 42;  // Of the widest script.
  constexpr int kLineHeight = theme::kBodySize + 4;
  constexpr int kEmptyHeight = 150;
  constexpr int kMinLines = 3;
  constexpr int kMaxLines = 30;

  int lines = 1;
  size_t column = 0;
  for (const char16_t character : body) {
    if (character == u'\n' || ++column > kCharactersPerLine) {
      ++lines;
      column = 0;
    }
  }
  const int height = kEmptyHeight + std::clamp(lines, kMinLines, kMaxLines) * kLineHeight;
  return {.top = (kDesignHeight - height) / 2, .height = height};
}

}  // namespace

Ref<ITEM_NODE> BuildConfirmBox(std::u16string_view title, std::u16string_view body,
                               ButtonLayout layout, Callback<void()> first,
                               Callback<void()> second) {
  const PopupLayout box = LayoutFor(body);
  ITEM_TEMPLATE popup =
      PopupItem(box, title).OnCancel(second).Holding({TextItem(body, {kParagraph, box.Rest()})});
  if (layout == ButtonLayout::kOk) return popup.Holding({LastButton(box, STR_OK, first)});
  const bool yes_no = layout == ButtonLayout::kYesNo;
  return popup.Holding({FirstButton(box, yes_no ? STR_YES : STR_OK, first),
                        LastButton(box, yes_no ? STR_NO : STR_CANCEL, second)});
}

uint8_t ShowMessageBoxText(std::u16string_view title, std::u16string_view body,
                           ButtonLayout layout) {
  uint8_t result = kSecondButton;
  if (GetScreenElement() == nullptr) return result;
  const auto accept = [&result] {
    result = kFirstButton;
    ClosePopup();
  };
  RunModalPopup(*BuildConfirmBox(title, body, layout, accept, ClosePopup));
  return result;
}

uint8_t ShowMessageBox(const CONFIRM_PRESET& preset, ButtonLayout layout) {
  const auto package = reinterpret_cast<EFI_HII_HANDLE>(preset.hii_handle);
  return ShowMessageBoxText(GetHiiString(package, preset.title_id),
                            GetHiiString(package, preset.body_id), layout);
}

uint8_t ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID body, ButtonLayout layout) {
  return ShowMessageBox({.title_id = title, .body_id = body}, layout);
}

uint8_t ShowMessageBoxIdText(EFI_STRING_ID title, std::u16string_view body, ButtonLayout layout) {
  return ShowMessageBoxText(GetHiiString(title), body, layout);
}

// The message box gives the focus back to the box by itself.
void ShowInvalidInputRange(ControlItem* /*item*/) {
  ShowMessageBoxIds(STR_ERROR, STR_INVALID_INPUT_RANGE);
}
