// The popup of the POST services that asks for several texts at once.

#include <algorithm>
#include <memory>

#include "core/screen/console_strings.h"
#include "core/screen/text_drawing.h"
#include "core/screen/text_layout.h"
#include "engine/post/popup_backdrop.h"
#include "engine/post/text_popups.h"
#include "forms/text/input_popup.h"
#include "platform/text.h"
#include "platform/uefi/console.h"

namespace {

constexpr size_t kPromptGap = 2;
constexpr size_t kBrackets = 2;

// An input popup without a window of its own: a prompt, and the text in brackets.
class PopupEditField : public TuiInputPopup {
 public:
  PopupEditField(EFI_HII_HANDLE package, const TEXT_ENTRY_FIELD& field)
      : TuiInputPopup(GetConsoleString(package, field.prompt), field.max_length) {
    const char16_t* text = field.text;
    SetText({text, std::find(text, text + field.max_length, u'\0')});
    SetPasswordMode(field.masked);
  }

  size_t PromptWidth() const { return StringCells(title_); }
  using TuiInputPopup::PlaceCursor;

  void Paint() override {
    const uint8_t colors = focused_ ? background_ | EFI_WHITE : attribute();
    const std::u16string text(CutToCells(ShownText(), max_length_));
    const std::u16string blanks(max_length_ - StringCells(text), u' ');
    DrawStringAt(area_.column - kPromptGap - PromptWidth(), area_.row, title_, colors);
    DrawStringAt(area_.column, area_.row, u'[' + text + blanks + u']', colors);
    caret_ = {area_.column + 1 + StringCells(text), area_.row};
  }
};

class TextEntryWindow : public TuiPopupWindow {
 public:
  TextEntryWindow(EFI_HII_HANDLE package, std::u16string title,
                  std::span<TEXT_ENTRY_FIELD> definitions, TextEntryFilter filter)
      : TuiPopupWindow(std::move(title)), definitions_(definitions), filter_(filter) {
    shadow_ = false;
    for (const TEXT_ENTRY_FIELD& definition : definitions) {
      fields_.push_back(std::make_unique<PopupEditField>(package, definition));
    }
    Measure();
  }

  bool FitsScreen() const {
    return area_.width + kFrameSize <= ScreenGeometry.columns &&
           area_.height + kFrameSize <= ScreenGeometry.rows;
  }

  // True when the user accepts; the texts are then in the caller's buffers.
  bool RunTextEntryLoop() {
    TuiActionSource source;
    while (!accepted_) RunUntilKey(source);
    if (!*accepted_) return false;
    for (size_t i = 0; i < fields_.size(); ++i) {
      const Secret& text = fields_[i]->text();
      std::copy_n(text.c_str(), text.size() + 1, definitions_[i].text);
    }
    return true;
  }

  void Paint() override {
    TuiPopupWindow::Paint();
    for (size_t i = 0; i < fields_.size(); ++i) {
      fields_[i]->MoveTo(area_.column + bracket_column_, area_.row + 1 + i);
      fields_[i]->SetFocused(i == current_);
      fields_[i]->Paint();
    }
  }

  bool OnAction(const TUI_ACTION& action) override {
    const size_t last = fields_.size() - 1;
    switch (action.Meaning()) {
      case KEY_ACTION::kUp:
        current_ = Remaining(current_, 1);
        break;
      case KEY_ACTION::kSelect:
        if (current_ == last) accepted_ = true;
        [[fallthrough]];
      case KEY_ACTION::kDown:
      case KEY_ACTION::kTab:
        current_ = std::min(current_ + 1, last);
        break;
      case KEY_ACTION::kHome:
        current_ = 0;
        break;
      case KEY_ACTION::kEnd:
        current_ = last;
        break;
      case KEY_ACTION::kEscape:
        accepted_ = false;
        break;
      default:
        if (action.key.character < u' ' || PassesFilter(action.key.character)) {
          fields_[current_]->OnAction(action);
        }
    }
    return true;
  }

 private:
  void Measure() {
    constexpr size_t kFieldPadding = 12;
    constexpr size_t kTitlePadding = 8;
    size_t prompt = 0;
    size_t length = 0;
    for (size_t i = 0; i < fields_.size(); ++i) {
      prompt = std::max(prompt, fields_[i]->PromptWidth());
      length = std::max<size_t>(length, definitions_[i].max_length);
    }
    size_t width = prompt + length + kFieldPadding;
    bracket_column_ = prompt + kFieldPadding / 2;
    if (StringCells(title_) + kSidePadding > width) {
      width = StringCells(title_) + kTitlePadding;
      bracket_column_ = prompt + (width - length - prompt - kBrackets) / 2;
    }
    Resize(width, fields_.size() + kFrameSize);
  }

  bool PassesFilter(char16_t character) const {
    using Filter = TEXT_ENTRY_FIELD::Filter;
    const bool is_letter = UpcaseAscii(character) >= u'A' && UpcaseAscii(character) <= u'Z';
    switch (definitions_[current_].filter) {
      case Filter::kDigits:
        return IsDigit(character);
      case Filter::kLetters:
        return is_letter;
      case Filter::kLettersAndDigits:
        return is_letter || IsDigit(character);
      case Filter::kCallback:
        return filter_ == nullptr || filter_(static_cast<uint16_t>(current_), character,
                                             fields_[current_]->text().c_str());
      default:
        return true;
    }
  }

  void PlaceCursor() const override { fields_[current_]->PlaceCursor(); }

  const std::span<TEXT_ENTRY_FIELD> definitions_;
  const TextEntryFilter filter_;
  std::vector<std::unique_ptr<PopupEditField>> fields_;
  size_t bracket_column_ = 0;
  size_t current_ = 0;
  std::optional<bool> accepted_;
};

bool IsUsable(const TEXT_ENTRY_FIELD& field) {
  return field.text != nullptr && field.max_length != 0;
}

}  // namespace

EFI_STATUS ShowTextEntryPopup(EFI_HII_HANDLE package, EFI_STRING_ID title, TEXT_ENTRY_FIELD* fields,
                              uint16_t count, TextEntryFilter filter) {
  if (package == nullptr) return EFI_UNSUPPORTED;
  if (fields == nullptr || count == 0 || !std::all_of(fields, fields + count, IsUsable)) {
    return EFI_INVALID_PARAMETER;
  }
  std::optional<std::u16string> title_text = FindConsoleString(package, title);
  if (!title_text) return EFI_UNSUPPORTED;
  TextEntryWindow window(package, std::move(*title_text), {fields, count}, filter);
  if (!window.FitsScreen()) return EFI_UNSUPPORTED;

  const ScopedApplicationTpl lowest_level;
  CloseTimedInfoBox();
  const ScopedCursorVisibility cursor;
  const PopupBackdrop backdrop;
  return window.RunTextEntryLoop() ? EFI_SUCCESS : EFI_ABORTED;
}
