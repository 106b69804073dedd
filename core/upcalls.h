// Everything that the core (core/) and the forms engine call in the layers above them. The forms
// engine (forms/), the engine above it (engine/), the graphical setup (app/) and the update
// utility (update/) define these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/pool.h"
#include "platform/protocols/post_services.h"
#include "platform/protocols/setup_data_access.h"

struct FORM_CONTROL;
struct FORM_VARIABLE;
enum SPECIAL_CONTROL_KIND : uint32_t;

// The hook table, which the engine fills with its own functions and the board's.
template <typename Signature>
struct Hook;
// The functions chained on a hook, in call order; nothing when the table does not list it.
template <typename Signature>
typename Hook<Signature>::Chain FindHook(Hook<Signature> hook);

// What the variable stores need of the forms engine.

// The value of a variable that a driver keeps behind its configuration access. On success `value`
// has exactly `width` bytes; those that the driver left out are zero.
EFI_STATUS ExtractVariableConfig(const FORM_VARIABLE& variable, Buffer& value, size_t offset,
                                 size_t width);
// Sends the variable's whole size: `value` is cut or padded with zeros.
EFI_STATUS RouteVariableConfig(const FORM_VARIABLE& variable, std::span<const uint8_t> value);
// Before a save: shows the first no-submit check that fires, if any, and says whether one did.
bool ShowNoSubmitError();

// Boot and driver options that the user deleted in setup, which the engine keeps.

// For saving: deletes the variables of the deleted options. Returns the first failure.
EFI_STATUS CommitOptionDeletions();
// For discarding: puts the deleted options back. Call it before the cache is reloaded.
void RestoreDeletedOptions();

// The special controls, whose acts are the engine's: booting, the engine's lists, drive security
// and driver health.

// The whole activation on the text screen. Returns true when it booted, ran an exit action, or
// saved and left instead of booting.
bool ActivateSpecialControl(FORM_CONTROL& control);
// Gives a row's copy of a list template the options of the engine's list that it stands for:
// boot or driver order, legacy group or languages.
void BuildSpecialListOptions(FORM_CONTROL& control, SPECIAL_CONTROL_KIND kind, uint16_t item);
// Gives a copy of a delete selector one option for each boot or driver option.
void BuildDeletionSelectorOptions(FORM_CONTROL& control);

// The boot flow and its power-on popups, which the engine builds from the text-mode classes.

// Waits for the hot keys, then enters setup or boots BootNext, the BootOrder entries and the
// fallback, for as long as there is something to try. A nested call goes straight to setup.
EFI_STATUS PostRunBootFlow();
// The default of HOOK_POST_HOT_KEYS. Returns the status of the last key read.
EFI_STATUS PollPostHotKeys();
// Polls now and then every 500 ms, until it is stopped. Once stopped, it stays so.
void StartHotKeyPoll();
// Ends the timer that board code may arm, before setup or a boot.
void StopHotKeyTimer();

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

// Runs the graphical setup until the user leaves it. Does not return when a reset is due.
EFI_STATUS RunGraphicalSetup();
// Announces, once per boot, that setup or the boot menu is being entered; asks for the password.
void SignalSetupEntered();

// Handlers of the exit actions. Each asks the user first.
void ConfirmSaveAndExit();
void ConfirmExitWithoutSaving();
void ConfirmResetWithoutSaving();
void ConfirmSaveChanges();
void ConfirmLoadPreviousValues();
void ConfirmLoadDefaults();
void ConfirmSaveUserDefaults();
void ConfirmRestoreUserDefaults();
void OpenChangeReview();
EFI_STATUS OpenLumoFlashAction();
// Opens the parent page (EFI_UNSUPPORTED), or at the top level asks whether to quit (success).
EFI_STATUS GoBackOrConfirmExit();

// Handlers of the setup hot keys.
void ShowGeneralHelp();        // F1
void LoadPreviousValuesKey();  // F2
void OpenFavoritesKey();       // F3
void LoadDefaultsKey();        // F5
void OpenFanPageKey();         // F6
void ToggleLumoMode();         // F7
void OnBootMenuHotKey();       // F8
void OpenSearchPopup();        // F9
void ConfirmSaveAndExitKey();  // F10
void TakeScreenshot();         // F12
void OnEscapeKey();

// A modal message box. Returns the index of the button chosen.
uint8_t ShowMessageBoxText(std::u16string_view title, std::u16string_view body,
                           ButtonLayout layout = ButtonLayout::kOk);

// What SETUP_DATA_ACCESS_PROTOCOL passes on for board drivers.
// Edits `text` in place; its last element is for the terminator. A null package gives the
// dialog's own label and prompt.
void ShowEditBoxDialog(EFI_HII_HANDLE package, EFI_STRING_ID label, EFI_STRING_ID prompt,
                       std::span<char16_t> text);
// Bit 0 is set while an edit box commits for the plus key, bit 1 for the minus key.
uint64_t GetEditBoxActivity();
// Runs the user-profile page; EFI_LOAD_ERROR, after a message, when there is no USB volume.
EFI_STATUS OpenUserProfile(ProfileCallback callback);

// Forms that come and go while setup runs.
void BuildFormRows(uint32_t first_page, uint32_t end_page);
void GoToFormPage(uint32_t page);
// Points the menu tabs at the page records of a formset that was parsed again.
void RebindFormPages();
// The page is about to die: its menu tab, if it has one, must not be found again.
void DropFormTab(uint32_t page);
// The value of a control on the page being shown was reloaded because its driver asked for it.
void OnControlRefreshed(const FORM_CONTROL& control);
