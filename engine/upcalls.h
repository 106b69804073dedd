// Everything that the engine and the forms call in the layers above them. The graphical setup
// (app/) and the update utility (update/) define these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/protocols/post_services.h"
#include "platform/protocols/setup_data_access.h"

struct FORM_CONTROL;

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
