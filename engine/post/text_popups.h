// The text-mode popups behind the POST services, used when no POST UI override takes the call.
// Each puts the screen back when it closes.
#pragma once

#include <cstdint>

#include "platform/protocols/post_services.h"

// The popups that serve POST_SERVICES_PROTOCOL.
EFI_STATUS ShowSimpleMessageBox(const char16_t* title, const char16_t* text, ButtonLayout layout,
                                uint8_t* choice);
EFI_STATUS ShowInfoBox(const char16_t* title, const char16_t* text, uint64_t timeout_seconds,
                       EFI_EVENT* timer);
EFI_STATUS ShowTextMessageBox(const char16_t* title, const char16_t* text,
                              const char16_t* status_text, BoxKind kind, ButtonLayout layout,
                              const EFI_STRING_ID* buttons, uint16_t button_count,
                              const POPUP_KEY* exit_keys, uint16_t exit_key_count, uint8_t* choice,
                              POPUP_KEY* pressed_key);
EFI_STATUS ShowCallbackPopup(PopupOperation operation, const char16_t* title, const char16_t* text,
                             const char16_t* status_text, uint64_t percent, void** popup,
                             POPUP_KEY* pressed_key);
EFI_STATUS ShowTextEntryPopup(EFI_HII_HANDLE package, EFI_STRING_ID title, TEXT_ENTRY_FIELD* fields,
                              uint16_t count, TextEntryFilter filter);
EFI_STATUS PopupSelectList(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
                           LIST_POPUP_ITEM* items, uint16_t count, uint16_t* selected);

// A box without buttons or title that stays on the screen. With a timeout it closes itself.
void ShowBootFlowMessage(EFI_STRING_ID text, uint16_t timeout_seconds);

// Closes an information box that waits for its timer. It could not do so under another popup.
void CloseTimedInfoBox();
