// The POST services that the driver publishes: its own messages, progress bar and cursor, and the
// boot flow and popups that the engine installs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/firmware.h"
#include "platform/protocols/post_services.h"
#include "platform/protocols/post_ui_override.h"

// The installed interface. The graphical setup swaps its popup members while it runs, so code that
// wants the popup suited to the moment calls through it.
extern POST_SERVICES_PROTOCOL PostServices;

// A timer that board code may arm. StopHotKeyTimer ends it before setup or a boot.
inline Event PendingTimerEvent;
inline void StopHotKeyTimer() { PendingTimerEvent.Close(); }

// Cleared while setup owns the screen.
inline bool PostMessagesAllowed = true;

EFI_STATUS PostShowMessage(const char16_t* text);
EFI_STATUS PostShowMessageWithMode(const char16_t* text, MessageMode mode);
EFI_STATUS PostDrawGraphicText(const char16_t* text, int64_t x, int64_t y, IMAGE_POSITION position,
                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
                               EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
EFI_STATUS PostLeaveQuietLogo();
EFI_STATUS PostSetCursor(size_t column, size_t row);
EFI_STATUS PostGetCursor(size_t* column, size_t* row);
EFI_STATUS PostSetTextAttribute(uint8_t attribute);
EFI_STATUS PostGetTextAttribute(uint8_t* attribute);
ENGINE_STATE PostGetEngineState();

// These go to the POST UI override when there is one.
EFI_STATUS PostProgressStart(size_t x, size_t y, size_t width, size_t height, size_t steps);
EFI_STATUS PostProgressStep();
EFI_STATUS PostMessageBox(const char16_t* title, const char16_t* text, ButtonLayout layout,
                          uint8_t* choice);
EFI_STATUS PostInfoBox(const char16_t* title, const char16_t* text, uint64_t timeout_seconds,
                       EFI_EVENT* timer);
EFI_STATUS PostSelectFromList(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
                              LIST_POPUP_ITEM* items, uint16_t count, uint16_t* selected);
EFI_STATUS PostMessageBoxWithOptions(const char16_t* title, const char16_t* text,
                                     const char16_t* status_text, BoxKind kind, ButtonLayout layout,
                                     const EFI_STRING_ID* buttons, uint16_t button_count,
                                     const POPUP_KEY* exit_keys, uint16_t exit_key_count,
                                     uint8_t* choice, POPUP_KEY* pressed_key);
EFI_STATUS PostCallbackPopup(PopupOperation operation, const char16_t* title, const char16_t* text,
                             const char16_t* status_text, uint64_t percent, void** popup,
                             POPUP_KEY* pressed_key);
EFI_STATUS PostTextEntryPopup(EFI_HII_HANDLE package, EFI_STRING_ID title, TEXT_ENTRY_FIELD* fields,
                              uint16_t count, TextEntryFilter filter);

EFI_STATUS RefreshBootLogoStatus();

// What the POST services take from the engine above them: its boot flow, its poll of the power-on
// hot keys, and the popups that it builds from the text-mode classes. The engine installs these
// when it starts; until then the boot flow and the popups answer EFI_NOT_READY, and no hot key is
// polled.
struct PostEngineCalls {
  decltype(POST_SERVICES_PROTOCOL::RunBootFlow) run_boot_flow;
  EFI_STATUS (*poll_hot_keys)();
  // Polls now and then, until the engine stops it.
  void (*start_hot_key_poll)();
  decltype(POST_UI_OVERRIDE_PROTOCOL::MessageBox) message_box;
  decltype(POST_UI_OVERRIDE_PROTOCOL::InfoBox) info_box;
  decltype(POST_UI_OVERRIDE_PROTOCOL::SelectFromList) select_from_list;
  decltype(POST_UI_OVERRIDE_PROTOCOL::MessageBoxWithOptions) message_box_with_options;
  decltype(POST_UI_OVERRIDE_PROTOCOL::CallbackPopup) callback_popup;
  decltype(POST_UI_OVERRIDE_PROTOCOL::TextEntryPopup) text_entry_popup;
};
void InstallPostEngine(const PostEngineCalls& calls);
const PostEngineCalls& PostEngine();

// Fires HOOK_POST_HOT_KEYS, which takes the keys pressed so far; its fallback is the engine's poll.
void RunPostHotKeysHook();
// The same as a timer's notify function.
void PostHotKeyTimerTick(EFI_EVENT event, void* context);
