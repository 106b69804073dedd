#include "core/post/post_services.h"

#include <algorithm>

#include "core/hii_strings.h"
#include "core/hooks.h"
#include "core/post/message_area.h"
#include "core/post/post_screen.h"
#include "core/post/progress_bar.h"
#include "core/post/ui_override.h"
#include "core/screen/boot_logo_table.h"
#include "core/screen/consoles.h"
#include "core/screen/image_placement.h"
#include "core/state.h"
#include "platform/firmware.h"

namespace {

// What stands in for the engine until it has installed its calls.
template <typename... Args>
EFI_STATUS NotReady(Args...) {
  return EFI_NOT_READY;
}

PostEngineCalls engine = {
    .run_boot_flow = NotReady,
    .poll_hot_keys = NotReady,
    .start_hot_key_poll = [] {},
    .message_box = NotReady,
    .info_box = NotReady,
    .select_from_list = NotReady,
    .message_box_with_options = NotReady,
    .callback_popup = NotReady,
    .text_entry_popup = NotReady,
};

EFI_STATUS RunEngineBootFlow() { return engine.run_boot_flow(); }

}  // namespace

POST_SERVICES_PROTOCOL PostServices = {
    .RunBootFlow = RunEngineBootFlow,
    .ShowMessage = PostShowMessage,
    .ShowMessageWithMode = PostShowMessageWithMode,
    .DrawGraphicText = PostDrawGraphicText,
    .MessageBox = PostMessageBox,
    .LeaveQuietLogo = PostLeaveQuietLogo,
    .SetCursor = PostSetCursor,
    .GetCursor = PostGetCursor,
    .ProgressStart = PostProgressStart,
    .ProgressStep = PostProgressStep,
    .GetEngineState = PostGetEngineState,
    .InfoBox = PostInfoBox,
    .SetTextAttribute = PostSetTextAttribute,
    .SelectFromList = PostSelectFromList,
    .MessageBoxWithOptions = PostMessageBoxWithOptions,
    .CallbackPopup = PostCallbackPopup,
    .GetTextAttribute = PostGetTextAttribute,
    .TextEntryPopup = PostTextEntryPopup,
};

namespace {

using Override = POST_UI_OVERRIDE_PROTOCOL;

// Hands a popup to the override's member, or else to the engine's own function.
template <typename Function>
EFI_STATUS ShowPopup(Function* Override::*member, Function* own, auto... arguments) {
  if (gST->ConOut == nullptr) return EFI_NOT_READY;
  Override* ui = BindPostUiOverride();
  return (ui ? ui->*member : own)(arguments...);
}

EFI_STATUS ShowMessage(const char16_t* text, MessagePlacement placement) {
  if (!PostMessagesAllowed) return EFI_UNSUPPORTED;
  if (gST->ConOut == nullptr) return EFI_NOT_READY;
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  PrintPostMessage(text, placement);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS PostShowMessage(const char16_t* text) {
  return ShowMessage(text, MessagePlacement::kNewLine);
}

EFI_STATUS PostShowMessageWithMode(const char16_t* text, MessageMode mode) {
  if (mode != MessageMode::kContinueAtCursor) return EFI_UNSUPPORTED;
  return ShowMessage(text, MessagePlacement::kContinue);
}

EFI_STATUS PostDrawGraphicText(const char16_t* text, int64_t x, int64_t y, IMAGE_POSITION position,
                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
  if (gST->ConOut == nullptr) return EFI_NOT_READY;
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  LocateGraphicsOutput();
  if (EFI_ERROR(LocateHiiProtocols()) || GetGraphicsResolution() == PixelSize{} ||
      !IsQuietLogoShown()) {
    return EFI_UNSUPPORTED;
  }
  if (*text == 0) return EFI_SUCCESS;

  gfx::Bitmap line;
  const EFI_STATUS status = RenderStringImage(text, foreground, background, line);
  if (!EFI_ERROR(status)) BlitImageAtPosition(line, {position, x, y});
  return status;
}

EFI_STATUS PostLeaveQuietLogo() {
  if (!PostMessagesAllowed || !IsQuietLogoShown()) return EFI_UNSUPPORTED;
  LocateGraphicsOutput();
  if (EngineGraphicsOutput == nullptr) return EFI_UNSUPPORTED;
  DropQuietLogo();
  DrawPostTextLogo();
  return EFI_SUCCESS;
}

EFI_STATUS PostSetCursor(size_t column, size_t row) {
  if (column >= ScreenGeometry.columns || row >= ScreenGeometry.rows) return EFI_UNSUPPORTED;
  PostMessageArea.cursor = {column, row};
  return EFI_SUCCESS;
}

EFI_STATUS PostGetCursor(size_t* column, size_t* row) {
  if (column == nullptr || row == nullptr) return EFI_INVALID_PARAMETER;
  *column = std::min(PostMessageArea.cursor.column, ScreenGeometry.columns - 1);
  *row = std::min(PostMessageArea.cursor.row, ScreenGeometry.rows - 1);
  return EFI_SUCCESS;
}

EFI_STATUS PostSetTextAttribute(uint8_t attribute) {
  PostMessageArea.attribute = attribute;
  return EFI_SUCCESS;
}

EFI_STATUS PostGetTextAttribute(uint8_t* attribute) {
  if (attribute == nullptr) return EFI_INVALID_PARAMETER;
  *attribute = PostMessageArea.attribute;
  return EFI_SUCCESS;
}

ENGINE_STATE PostGetEngineState() { return EngineState; }

EFI_STATUS PostProgressStart(size_t x, size_t y, size_t width, size_t height, size_t steps) {
  if (Override* ui = BindPostUiOverride()) return ui->ProgressStart(x, y, width, height, steps);
  if (steps == 0) return EFI_INVALID_PARAMETER;
  StartProgressBar(x, y, width, height, steps);
  return EFI_SUCCESS;
}

EFI_STATUS PostProgressStep() {
  if (Override* ui = BindPostUiOverride()) return ui->ProgressStep();
  if (!PostProgress.started) return EFI_UNSUPPORTED;
  DrawProgressBar();
  return EFI_SUCCESS;
}

EFI_STATUS PostMessageBox(const char16_t* title, const char16_t* text, ButtonLayout layout,
                          uint8_t* choice) {
  return ShowPopup(&Override::MessageBox, engine.message_box, title, text, layout, choice);
}

EFI_STATUS PostInfoBox(const char16_t* title, const char16_t* text, uint64_t timeout_seconds,
                       EFI_EVENT* timer) {
  return ShowPopup(&Override::InfoBox, engine.info_box, title, text, timeout_seconds, timer);
}

EFI_STATUS PostSelectFromList(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
                              LIST_POPUP_ITEM* items, uint16_t count, uint16_t* selected) {
  if (EngineState < ENGINE_STATE::kBootFlow) return EFI_NOT_READY;
  return ShowPopup(&Override::SelectFromList, engine.select_from_list, package, title, help, items,
                   count, selected);
}

EFI_STATUS PostMessageBoxWithOptions(const char16_t* title, const char16_t* text,
                                     const char16_t* status_text, BoxKind kind, ButtonLayout layout,
                                     const EFI_STRING_ID* buttons, uint16_t button_count,
                                     const POPUP_KEY* exit_keys, uint16_t exit_key_count,
                                     uint8_t* choice, POPUP_KEY* pressed_key) {
  return ShowPopup(&Override::MessageBoxWithOptions, engine.message_box_with_options, title, text,
                   status_text, kind, layout, buttons, button_count, exit_keys, exit_key_count,
                   choice, pressed_key);
}

EFI_STATUS PostCallbackPopup(PopupOperation operation, const char16_t* title, const char16_t* text,
                             const char16_t* status_text, uint64_t percent, void** popup,
                             POPUP_KEY* pressed_key) {
  return ShowPopup(&Override::CallbackPopup, engine.callback_popup, operation, title, text,
                   status_text, percent, popup, pressed_key);
}

EFI_STATUS PostTextEntryPopup(EFI_HII_HANDLE package, EFI_STRING_ID title, TEXT_ENTRY_FIELD* fields,
                              uint16_t count, TextEntryFilter filter) {
  return ShowPopup(&Override::TextEntryPopup, engine.text_entry_popup, package, title, fields,
                   count, filter);
}

void InstallPostEngine(const PostEngineCalls& calls) { engine = calls; }

const PostEngineCalls& PostEngine() { return engine; }

void RunPostHotKeysHook() {
  RunHook(HOOK_POST_HOT_KEYS, [] { engine.poll_hot_keys(); });
}

void PostHotKeyTimerTick(EFI_EVENT /*event*/, void* /*context*/) { RunPostHotKeysHook(); }

EFI_STATUS RefreshBootLogoStatus() {
  InvalidateBootLogoTable();
  return EFI_SUCCESS;
}
