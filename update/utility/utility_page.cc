#include "update/utility/utility_page.h"

#include "app/dialogs/message_box.h"
#include "app/items/navigation.h"
#include "app/items/widgets.h"
#include "app/per_run.h"
#include "app/session/graphical_setup.h"
#include "core/hii_strings.h"
#include "core/variables/cache.h"
#include "engine/variables/data_access.h"
#include "generated/strings.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocols/firmware_flash.h"
#include "toolkit/loop/input_manager.h"
#include "update/browser/file_browser.h"
#include "update/internet_page.h"
#include "update/profile/profile_page.h"
#include "update/utility/flashing.h"
#include "update/utility/method_popup.h"
#include "update/utility/utility.h"

using namespace browser_layout;

namespace {

constexpr NamePatterns kImagePatterns = {u".cap", u".CAP"};

struct Utility {
  std::optional<FileBrowser> browser;
  FirmwareTexts chosen_image;
  std::u16string flashed_name;  // Follows the path while its file is flashed.
  std::optional<uint64_t> flash_percent;

  Weak<ITEM_NODE> return_page;
  Weak<ITEM_SOURCE> return_item;
  Ref<ITEM_NODE> tree;
};
PerRun<Utility> utility;

// A connection outlasts the page, but not the run.
PerRun<bool> internet_online;

// Storage

// A drive that is encrypted with the TPM's help asks for its recovery key after an update.
bool AcceptsEncryptionNotice() {
  const SetupVariable* working = FindCachedVariable<SetupVariable>();
  const std::optional<SetupVariable> stored = ReadBoardVariable<SetupVariable>();
  const bool tpm_in_use = working && working->tpm_missing == 0 && stored && stored->tpm_active == 1;
  return !tpm_in_use || ShowMessageBoxIds(STR_ENCRYPTION_NOTICE_TITLE, STR_ENCRYPTION_NOTICE,
                                          ButtonLayout::kYesNo) == kFirstButton;
}

void UpdateFromFile(const std::u16string& path) {
  if (!AcceptsEncryptionNotice() ||
      ShowMessageBoxIds(STR_UTILITY_NAME, STR_CONFIRM_READ, ButtonLayout::kYesNo) != kFirstButton) {
    return;
  }
  RedrawOnce();
  File file = OpenVolumeFile(KnownVolumes(), path, EFI_FILE_MODE_READ);
  if (!file) return;
  const Buffer image = ReadWholeFile(*file);
  file.reset();
  if (image.empty()) {
    ShowMessageBoxIds(STR_UTILITY_NAME, STR_READING_FAILED);
  } else if (ConfirmImage(image.bytes())) {
    const FirmwareTexts& chosen = utility->chosen_image;
    utility->flashed_name = Format(u"%s-VORN-%s.CAP", chosen.model, chosen.version);
    FlashConfirmedImage(image.bytes());
    utility->flashed_name.clear();
  }
}

void FlashDriveListCallback(const ItemEvent& row) {
  utility->browser->Open(Format(u"fs%d:\\", *row.number));
  ShowFileList(*utility->tree);
}

void FlashFileListCallback(const ItemEvent& row) {
  if (const auto file = utility->browser->Choose(*row.number)) UpdateFromFile(*file);
  ShowFileList(*utility->tree);
}

// The page

void ConfirmLeaveLumoFlash() {
  if (ShowMessageBoxIds(STR_UTILITY_NAME, STR_CONFIRM_LEAVE_UTILITY, ButtonLayout::kYesNo) !=
      kFirstButton) {
    return;
  }
  ShowAsCurrentPage(utility->return_page.get(), utility->return_item.get());
  // In these two modes the rest of setup was never opened.
  if (GetBootMode() == BOOT_IN_RECOVERY_MODE) {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  } else if (GetBootMode() == BOOT_ON_FLASH_UPDATE) {
    LeaveSetup();
  }
}

FirmwareTexts CurrentFirmwareInfo() {
  FirmwareTexts texts = RunningFirmwareTexts();
  if (const auto* service = LocateProtocol<FIRMWARE_FLASH_PROTOCOL>()) {
    texts.model = DescribeFirmware(*service->info).model;
  }
  return texts;
}

ITEM_TEMPLATE ChosenImageCard() {
  const auto line = [](int number, EFI_STRING_ID prefix, const std::u16string* value) {
    return CardLine(
        number, [prefix, value] { return GetHiiString(prefix) + *value; }, kDriveWidth);
  };
  const FirmwareTexts& image = utility->chosen_image;
  return BrowserCard(IMG_IMAGE_FILE, STR_FILE_HEADING, kMargin, kDriveWidth)
      .Holding({line(0, STR_MODEL_PREFIX, &image.model),
                line(1, STR_VERSION_PREFIX, &image.version),
                line(2, STR_DATE_PREFIX, &image.date)});
}

ITEM_TEMPLATE ProgressCard() {
  constexpr int kInnerWidth = kFileWidth - 2 * kCardPadding;
  return BrowserCard(IMG_IMAGE_FILE, STR_PROCESSING, kFileLeft, kFileWidth)
      .Holding({
          TextItem([] { return Format(u"%d%%", utility->flash_percent.value_or(0)); },
                   {kBodyText, AlignText(Align::kEnd), Box(kCardPadding, 44, kInnerWidth, 22)}),
          ITEM_TEMPLATE(ITEM_KIND::kLevelBar, {kLevelBar, Box(kCardPadding, 72, kInnerWidth, 14)})
              .Data(BOUND_VALUE_TYPE::kInt64,
                    [] { return BoundValue::Number(utility->flash_percent.value_or(0)); }),
      });
}

std::u16string InternetButtonText() {
  return GetHiiString(*internet_online ? STR_INTERNET_ONLINE : STR_INTERNET_OFFLINE);
}

Ref<ITEM_NODE> BuildLumoFlashPage(bool with_volumes, bool with_internet) {
  constexpr int kButtonTop = kListBottom - theme::kButtonHeight;
  const int drive_bottom = with_internet ? kButtonTop - kGap : kListBottom;
  const auto path = [] { return utility->browser->path() + utility->flashed_name; };

  return BrowserPage(STR_UTILITY_TITLE, CurrentFirmwareInfo(), path, ConfirmLeaveLumoFlash)
      .Holding({
          TextItem(STR_STORAGE_DEVICES, {kCaptionText, AlignText(Align::kEnd),
                                         Box(kMargin, kHeadingTop + 1, kDriveWidth - 26, 24)}),
          ImageItem(IMG_STORAGE, {Box(kMargin + kDriveWidth - theme::kIconSize, kHeadingTop + 3,
                                      theme::kIconSize, theme::kIconSize)}),
          BrowserList([] { return LabelsOf(KnownVolumes().volumes); }, FlashDriveListCallback,
                      {Box(kMargin, kListTop, kDriveWidth, drive_bottom - kListTop)})
              .OnlyIf(with_volumes),
          FileList([] { return utility->browser->rows(); }, FlashFileListCallback)
              .OnlyIf(with_volumes),
          ButtonItem(InternetButtonText, OpenInternetUpdatePage,
                     {kPushButton, At(kMargin, kButtonTop), Width(kDriveWidth)})
              .OnlyIf(with_internet),
          ChosenImageCard(),
          HelpCard(STR_UTILITY_HELP, kFileLeft, kFileWidth).State([] {
            return ShownIf(!utility->flash_percent);
          }),
          ProgressCard().State([] { return ShownIf(utility->flash_percent.has_value()); }),
          // A flash takes no clicks, so the button does not offer itself meanwhile.
          ExitButton(ConfirmLeaveLumoFlash).State([] {
            return EnabledIf(!utility->flash_percent.has_value());
          }),
      });
}

void Refresh() {
  if (utility->tree) UpdateItems(*utility->tree);
}

}  // namespace

EFI_STATUS LumoFlashMain() {
  const bool with_volumes = !EFI_ERROR(RefreshUsbVolumeList());
  const auto switches = ReadBoardVariable<SIBoardItemControl>().value_or(SIBoardItemControl{});
  const bool with_internet = switches.internet_update_allowed != 0;

  *utility = {.browser = FileBrowser(kImagePatterns, u"fs0:\\"),
              .return_page = CurrentPage,
              .return_item = FocusedItem()};
  utility->tree = BuildLumoFlashPage(with_volumes, with_internet);
  ShowAsCurrentPage(utility->tree.get());

  FlashFromCapsuleAtBoot();
  const EFI_BOOT_MODE mode = GetBootMode();
  if (with_internet && mode != BOOT_ON_FLASH_UPDATE && mode != BOOT_IN_RECOVERY_MODE) {
    ShowUpdateMethodPopup();
  }
  return WriteVariable(EnterLumoUpdate::kName, EnterLumoUpdate::kGuid, kStoredBootOnly,
                       AsBytes(EnterLumoUpdate{}));
}

void InstallUpdateUtility() {
  InstallUpdateUtilityEntry(LumoFlashMain);
  InstallUserProfilePage(OpenUserProfile);
}

void ShowSelectedImageInfo(const FirmwareTexts& image) {
  utility->chosen_image = image;
  Refresh();
}

void ShowFlashProgress(uint64_t percent) {
  utility->flash_percent = percent;
  Refresh();
  RedrawOnce();
}

void HideFlashProgress() {
  utility->flash_percent.reset();
  Refresh();
}

void ShowInternetOnline(bool online) {
  *internet_online = online;
  Refresh();
}

void RedrawOnce() { GetInputManager().RunSinglePass(); }
