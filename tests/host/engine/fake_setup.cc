// The definitions are weak, so that a test may bring its own.
#include "tests/host/engine/fake_setup.h"

#include "core/upcalls.h"

namespace {

void Record(const std::string& name) { fake_setup.calls.push_back(name); }
void Record(const std::string& name, uint32_t page) {
  Record(name + "(" + std::to_string(page) + ")");
}

}  // namespace

[[gnu::weak]] EFI_STATUS RunGraphicalSetup() {
  Record(__func__);
  return fake_setup.run ? fake_setup.run() : EFI_SUCCESS;
}

[[gnu::weak]] void SignalSetupEntered() { Record(__func__); }
[[gnu::weak]] void ConfirmSaveAndExit() { Record(__func__); }
[[gnu::weak]] void ConfirmExitWithoutSaving() { Record(__func__); }
[[gnu::weak]] void ConfirmResetWithoutSaving() { Record(__func__); }
[[gnu::weak]] void ConfirmSaveChanges() { Record(__func__); }
[[gnu::weak]] void ConfirmLoadPreviousValues() { Record(__func__); }
[[gnu::weak]] void ConfirmLoadDefaults() { Record(__func__); }
[[gnu::weak]] void ConfirmSaveUserDefaults() { Record(__func__); }
[[gnu::weak]] void ConfirmRestoreUserDefaults() { Record(__func__); }
[[gnu::weak]] void OpenChangeReview() { Record(__func__); }
[[gnu::weak]] void ShowGeneralHelp() { Record(__func__); }
[[gnu::weak]] void LoadPreviousValuesKey() { Record(__func__); }
[[gnu::weak]] void OpenFavoritesKey() { Record(__func__); }
[[gnu::weak]] void LoadDefaultsKey() { Record(__func__); }
[[gnu::weak]] void OpenFanPageKey() { Record(__func__); }
[[gnu::weak]] void ToggleLumoMode() { Record(__func__); }
[[gnu::weak]] void OnBootMenuHotKey() { Record(__func__); }
[[gnu::weak]] void OpenSearchPopup() { Record(__func__); }
[[gnu::weak]] void ConfirmSaveAndExitKey() { Record(__func__); }
[[gnu::weak]] void TakeScreenshot() { Record(__func__); }
[[gnu::weak]] void OnEscapeKey() { Record(__func__); }
[[gnu::weak]] void RebindFormPages() { Record(__func__); }
[[gnu::weak]] void BuildFormRows(uint32_t first_page, uint32_t) { Record(__func__, first_page); }
[[gnu::weak]] void GoToFormPage(uint32_t page) { Record(__func__, page); }
[[gnu::weak]] void DropFormTab(uint32_t page) { Record(__func__, page); }
[[gnu::weak]] void OnControlRefreshed(const FORM_CONTROL&) { Record(__func__); }
[[gnu::weak]] void ShowEditBoxDialog(EFI_HII_HANDLE, EFI_STRING_ID, EFI_STRING_ID,
                                     std::span<char16_t>) {
  Record(__func__);
}
[[gnu::weak]] uint64_t GetEditBoxActivity() { return 0; }

[[gnu::weak]] EFI_STATUS OpenLumoFlashAction() {
  Record(__func__);
  return EFI_SUCCESS;
}

[[gnu::weak]] EFI_STATUS GoBackOrConfirmExit() {
  Record(__func__);
  return EFI_SUCCESS;
}

[[gnu::weak]] EFI_STATUS OpenUserProfile(ProfileCallback) {
  Record(__func__);
  return EFI_SUCCESS;
}

[[gnu::weak]] uint8_t ShowMessageBoxText(std::u16string_view, std::u16string_view, ButtonLayout) {
  Record(__func__);
  return 0;
}
