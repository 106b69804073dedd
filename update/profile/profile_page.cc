#include "update/profile/profile_page.h"

#include "app/dialogs/edit_box_dialog.h"
#include "app/dialogs/message_box.h"
#include "app/items/navigation.h"
#include "core/hii_strings.h"
#include "generated/strings.h"
#include "platform/format.h"
#include "platform/uefi/console.h"
#include "toolkit/loop/input_manager.h"
#include "update/browser/browser_page.h"
#include "update/browser/file_browser.h"
#include "update/profile/settings_text.h"

using namespace browser_layout;

namespace {

constexpr NamePatterns kProfilePatterns = {u".cmo", u".CMO"};
constexpr size_t kMaxNameLength = 20;

std::u16string LoadResultText(ProfileResult result) {
  const auto failure = [](EFI_STRING_ID reason) {
    return Format(GetHiiString(STR_PROFILE_NOT_LOADED), GetHiiString(reason));
  };
  switch (result) {
    case ProfileResult::kDone:
      return GetHiiString(STR_PROFILE_LOADED);
    case ProfileResult::kDamaged:
      return failure(STR_PROFILE_DAMAGED);
    case ProfileResult::kOtherPlatform:
      return failure(STR_PROFILE_OTHER_PLATFORM);
    case ProfileResult::kOtherCpuFamily:
      return failure(STR_PROFILE_OTHER_CPU_FAMILY);
    case ProfileResult::kOtherControlVersion:
      return failure(STR_PROFILE_OTHER_VERSION);
  }
  return GetHiiString(STR_PROFILE_UNKNOWN_ERROR);
}

// Nothing for a name that is empty or that would lead out of the folder.
std::optional<std::u16string> AskForName(EFI_STRING_ID prompt) {
  std::u16string name =
      AskForText(GetHiiString(STR_PROFILE_TITLE), GetHiiString(prompt), {}, kMaxNameLength)
          .value_or(u"");
  if (name.empty()) return std::nullopt;
  if (name.find_first_of(u"\\/:") == name.npos) return name;
  ShowMessageBoxIds(STR_PROFILE_TITLE, STR_PROFILE_NOT_SAVED);
  return std::nullopt;
}

void SaveAndReport(const std::u16string& path, ByteSpan content) {
  switch (content.empty() ? SaveResult::kCannotWrite : SaveFile(KnownVolumes(), path, content)) {
    case SaveResult::kSaved:
      ShowMessageBoxIdText(STR_PROFILE_SAVED, Format(GetHiiString(STR_PROFILE_SAVED_AS), path));
      break;
    case SaveResult::kCannotCreate:
      ShowMessageBoxIds(STR_PROFILE_TITLE, STR_USB_DRIVE_NTFS);
      break;
    case SaveResult::kCannotWrite:
      ShowMessageBoxIds(STR_PROFILE_TITLE, STR_PROFILE_NOT_SAVED);
      break;
  }
}

void ExitUserProfile() {
  if (ShowMessageBoxIdText(STR_CONFIRM_LEAVE_PROFILE, {}, ButtonLayout::kYesNo) == kFirstButton) {
    ClosePopup();
  }
}

class ProfilePage {
 public:
  explicit ProfilePage(ProfileCallback board)
      : board_(board), drives_(UsbVolumeList.usb), browser_(kProfilePatterns, drives_[0].name) {}

  void ShowUserProfilePage() {
    tree_ = Build();
    RunModalPopup(*tree_);
  }

 private:
  Ref<ITEM_NODE> Build() {
    return BrowserPage(
               STR_PROFILE_TITLE, RunningFirmwareTexts(), [this] { return browser_.path(); },
               ExitUserProfile)
        .OnEvent([this](ItemEvent& event) { OnEvent(event); })
        // Closing a dialog ends the page's own loop too, unless that is taken back.
        .OnShown([] { GetInputManager().ExitModalLoop = false; })
        .Holding({
            BrowserList([this] { return LabelsOf(drives_); },
                        [this](const ItemEvent& row) { ProfileDriveListCallback(*row.number); },
                        {Box(kMargin, kListTop, kDriveWidth, kListBottom - kListTop)}),
            FileList([this] { return browser_.rows(); },
                     [this](const ItemEvent& row) { OnFileRow(*row.number); }),
            HelpCard(STR_PROFILE_HELP, kMargin, kWidth),
            TextItem(STR_PROFILE_PURPOSE, {kCaptionText, Box(kMargin, kFooterTop + 10, 830, 41)}),
            ExitButton(ExitUserProfile),
        });
  }

  void ProfileDriveListCallback(size_t row) {
    browser_.Open(drives_[row].name);
    ShowFileList(*tree_);
  }

  void OnFileRow(size_t row) {
    if (const std::optional<std::u16string> path = browser_.Choose(row)) LoadUserProfile(*path);
    ShowFileList(*tree_);
  }

  void LoadUserProfile(const std::u16string& path) const {
    if (ShowMessageBoxIds(STR_PROFILE_TITLE, STR_CONFIRM_LOAD_PROFILE, ButtonLayout::kYesNo) !=
        kFirstButton) {
      return;
    }
    const File file = OpenVolumeFile(KnownVolumes(), path, EFI_FILE_MODE_READ);
    if (!file) return;
    Buffer content = ReadWholeFile(*file);
    uint64_t size = content.size();
    void* data = content.data();
    ShowMessageBoxIdText(STR_PROFILE_TITLE,
                         content.empty()
                             ? GetHiiString(STR_PROFILE_NOT_READ)
                             : LoadResultText(board_(ProfileAction::kLoad, &size, &data)));
  }

  void OnEvent(ItemEvent& event) {
    const KEY_RECORD key = GetInputManager().CurrentKey();
    if (event.kind != ITEM_EVENT_KIND::kKey || key.scan_code != SCAN_F2) return;
    event.handled = true;
    if (key.shift_state & (EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED)) {
      SaveSettingsText();
    } else {
      SaveUserProfile();
    }
    browser_.Open(browser_.path());
    ShowFileList(*tree_);
  }

  void SaveUserProfile() const {
    const std::optional<std::u16string> name = AskForName(STR_PROFILE_NAME_PROMPT);
    if (!name) return;
    uint64_t size = 0;
    void* data = nullptr;
    board_(ProfileAction::kSave, &size, &data);
    SaveAndReport(browser_.path() + *name + u".CMO",
                  {static_cast<const uint8_t*>(data), data != nullptr ? size : 0});
  }

  void SaveSettingsText() const {
    const std::optional<std::u16string> name = AskForName(STR_SETTINGS_NAME_PROMPT);
    const std::u16string text = name ? BuildSettingsList() : u"";
    if (!text.empty()) SaveAndReport(browser_.path() + *name + u"_setting.txt", BytesOf(text));
  }

  const ProfileCallback board_;
  const std::vector<USB_VOLUME_LIST::Volume> drives_;
  FileBrowser browser_;
  Ref<ITEM_NODE> tree_;
};

}  // namespace

EFI_STATUS OpenUserProfile(ProfileCallback callback) {
  if (callback == nullptr) return EFI_INVALID_PARAMETER;
  if (GetScreenElement() == nullptr) return EFI_UNSUPPORTED;
  if (EFI_ERROR(RefreshUsbVolumeList()) || UsbVolumeList.usb.empty()) {
    FreeUsbVolumeList();
    ShowMessageBoxIds(STR_PROFILE_UNAVAILABLE, STR_PROFILE_NO_DRIVE);
    return EFI_LOAD_ERROR;
  }
  ProfilePage(callback).ShowUserProfilePage();
  return EFI_SUCCESS;
}
