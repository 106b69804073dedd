#include "engine/post/text_popups.h"

#include <algorithm>
#include <memory>

#include "core/hii_strings.h"
#include "core/screen/console_strings.h"
#include "engine/post/popup_backdrop.h"
#include "forms/text/message_box.h"

namespace {

constexpr uint16_t kMaxListButtons = 4;
constexpr uint64_t kMillisecondsPerSecond = 1000;

// A box that stays on the screen after the call that opened it.
class StandingBox {
 public:
  explicit StandingBox(TuiMessageBox::Content content) : box_(std::move(content)) {
    Show();
    backdrop_.ShrinkToPopup();
  }

  void Show() {
    box_.Paint();
    FlushScreen();
  }
  TuiMessageBox& box() { return box_; }

 private:
  PopupBackdrop backdrop_;
  TuiMessageBox box_;
};

std::unique_ptr<StandingBox> info_box;
Event info_box_timer;

std::u16string TextOrEmpty(const char16_t* text) { return text ? text : u""; }

POPUP_KEY ToPopupKey(const KEY_RECORD& key) {
  return {key.scan_code, key.character, key.shift_state};
}

void CloseInfoBox() {
  info_box_timer.Close();
  info_box.reset();
}

void PopupTimeoutCallback(EFI_EVENT /*event*/, void* /*context*/) { CloseInfoBox(); }

EFI_STATUS OpenInfoBox(TuiMessageBox::Content content, uint64_t timeout_seconds) {
  CloseTimedInfoBox();
  CloseInfoBox();
  info_box = std::make_unique<StandingBox>(std::move(content));
  if (timeout_seconds == 0) return EFI_SUCCESS;
  const uint64_t seconds = std::min<uint64_t>(timeout_seconds, UINT32_MAX);
  info_box_timer =
      Event::Timer(TimerRelative, seconds * kMillisecondsPerSecond, PopupTimeoutCallback);
  return info_box_timer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// The list ends at the first id that has no string.
std::vector<std::u16string> FetchButtonLabels(std::span<const EFI_STRING_ID> ids) {
  std::vector<std::u16string> labels;
  for (const EFI_STRING_ID id : ids) {
    std::optional<std::u16string> label = FindConsoleString(kEnginePackage, id);
    if (!label) break;
    labels.push_back(std::move(*label));
  }
  return labels;
}

// Returns the exit key, when that is what ended the box.
std::optional<POPUP_KEY> RunWithExitKeys(TuiMessageBox& box, std::span<const POPUP_KEY> exit_keys) {
  TuiActionSource source;
  while (!box.choice()) {
    const KEY_RECORD key = box.RunUntilKey(source).key;
    if (std::ranges::any_of(exit_keys,
                            [&](const POPUP_KEY& exit) { return KeyMatches(key, exit); })) {
      return ToPopupKey(key);
    }
    if (exit_keys.empty() && !box.HasButtonRow()) break;
  }
  return std::nullopt;
}

void UpdateProgress(StandingBox& popup, const char16_t* text, uint64_t percent,
                    POPUP_KEY* pressed_key) {
  popup.box().SetPercent(percent);
  if (text != nullptr) popup.box().SetBody(text);
  popup.Show();
  const TUI_ACTION action = TuiActionSource().ReadAction();
  if (action.IsKey() && pressed_key != nullptr) *pressed_key = ToPopupKey(action.key);
}

}  // namespace

void CloseTimedInfoBox() {
  const ScopedTpl no_timeout(std::max<EFI_TPL>(CurrentTpl(), TPL_CALLBACK));
  if (info_box_timer) CloseInfoBox();
}

EFI_STATUS ShowSimpleMessageBox(const char16_t* title, const char16_t* text, ButtonLayout layout,
                                uint8_t* choice) {
  if (ButtonsOf(layout) == ButtonLayout::kButtonList) return EFI_INVALID_PARAMETER;
  CloseTimedInfoBox();
  const PopupBackdrop backdrop;
  TuiMessageBox box({.title = TextOrEmpty(title), .body = TextOrEmpty(text), .layout = layout});
  const uint8_t chosen = RunMessageBox(box);
  if (choice != nullptr) *choice = chosen;
  return EFI_SUCCESS;
}

EFI_STATUS ShowInfoBox(const char16_t* title, const char16_t* text, uint64_t timeout_seconds,
                       EFI_EVENT* timer) {
  const EFI_STATUS status =
      OpenInfoBox({.title = TextOrEmpty(title), .body = TextOrEmpty(text)}, timeout_seconds);
  if (timer != nullptr && info_box_timer) *timer = info_box_timer.get();
  return status;
}

void ShowBootFlowMessage(EFI_STRING_ID text, uint16_t timeout_seconds) {
  OpenInfoBox({.body = GetConsoleString(text)}, timeout_seconds);
}

EFI_STATUS ShowTextMessageBox(const char16_t* title, const char16_t* text,
                              const char16_t* status_text, BoxKind kind, ButtonLayout layout,
                              const EFI_STRING_ID* buttons, uint16_t button_count,
                              const POPUP_KEY* exit_keys, uint16_t exit_key_count, uint8_t* choice,
                              POPUP_KEY* pressed_key) {
  if (gST->ConIn == nullptr) return EFI_NOT_READY;
  const bool is_list = ButtonsOf(layout) == ButtonLayout::kButtonList;
  if (title == nullptr || text == nullptr || (is_list && button_count == 0) ||
      (button_count != 0 && buttons == nullptr) || (exit_key_count != 0 && exit_keys == nullptr)) {
    return EFI_INVALID_PARAMETER;
  }
  if (is_list && button_count > kMaxListButtons) return EFI_UNSUPPORTED;

  CloseTimedInfoBox();
  const PopupBackdrop backdrop;
  const auto kind_bits = static_cast<uint32_t>(kind);
  TuiMessageBox box({.title = title,
                     .body = text,
                     .layout = layout,
                     .kind = static_cast<BoxKind>(kind_bits & ~kBoxKindClearScreen),
                     .status = TextOrEmpty(status_text),
                     .labels = FetchButtonLabels({buttons, button_count})});
  if (kind_bits & kBoxKindClearScreen) ClearTextScreen();

  const std::optional<POPUP_KEY> exit_key = RunWithExitKeys(box, {exit_keys, exit_key_count});
  if (exit_key && pressed_key != nullptr) *pressed_key = *exit_key;
  if (box.choice() && choice != nullptr) *choice = *box.choice();
  return EFI_SUCCESS;
}

EFI_STATUS ShowCallbackPopup(PopupOperation operation, const char16_t* title, const char16_t* text,
                             const char16_t* status_text, uint64_t percent, void** popup,
                             POPUP_KEY* pressed_key) {
  const bool is_open = popup != nullptr && *popup != nullptr;
  switch (operation) {
    case PopupOperation::kOpen:
      if (popup == nullptr) return EFI_INVALID_PARAMETER;
      CloseTimedInfoBox();
      *popup = new StandingBox({.title = TextOrEmpty(title),
                                .body = TextOrEmpty(text),
                                .layout = ButtonLayout::kProgress,
                                .status = TextOrEmpty(status_text)});
      break;
    case PopupOperation::kUpdate:
      if (!is_open) return EFI_UNSUPPORTED;
      UpdateProgress(*static_cast<StandingBox*>(*popup), text, percent, pressed_key);
      break;
    case PopupOperation::kClose:
      if (!is_open) return EFI_UNSUPPORTED;
      delete static_cast<StandingBox*>(std::exchange(*popup, nullptr));
      break;
  }
  return EFI_SUCCESS;
}
