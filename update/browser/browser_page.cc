#include "update/browser/browser_page.h"

#include "app/items/navigation.h"
#include "core/hii_strings.h"
#include "generated/strings.h"
#include "platform/board_variables.h"
#include "platform/firmware_identity.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/uefi/console.h"
#include "toolkit/loop/input_manager.h"

using namespace browser_layout;

namespace {

constexpr ItemTag kFileListTag = 100;  // Clear of the pages' own.
constexpr int kHeaderHeight = 80;
constexpr int kCardTextTop = 42;
constexpr int kCardLineHeight = 21;

constexpr ITEM_PROPERTY_TEMPLATE kDetailText[] = {kBodyText, FontSize(theme::kHelpSize),
                                                  TextColor(theme::kSoftText)};

// The end of a path is what tells where one is.
std::u16string PathLine(const std::u16string& path) {
  constexpr size_t kShownLength = 100;
  const size_t excess = path.size() - std::min(path.size(), kShownLength);
  return GetHiiString(STR_FILE_PATH) + (excess > 0 ? u"…" : u"") + path.substr(excess);
}

ITEM_TEMPLATE Header(EFI_STRING_ID title, const FirmwareTexts& firmware) {
  constexpr int kLogoWidth = 86;
  const bool branded =
      ReadBoardVariable<SIBoardItemControl>().value_or(SIBoardItemControl{}).branding_hidden == 0;
  const auto detail = [](EFI_STRING_ID prefix, const std::u16string& value, int x, int width) {
    return TextItem(GetHiiString(prefix) + value, {kDetailText, Box(x, 47, width, 24)});
  };
  return ColorItem(theme::kBar, {Box(0, 0, kDesignWidth, kHeaderHeight)})
      .Holding({
          ImageItem(IMG_BOARD_LOGO, {Box(kMargin, 15, 67, 14)}).OnlyIf(branded),
          TextItem(title, {kTitleText, Box(kMargin + (branded ? kLogoWidth : 0), 8, 800, 28)}),
          ImageItem(IMG_FLASH_CHIP, {Box(kMargin, 47, 24, 24)}),
          TextItem(STR_FLASH_HEADING, {kHeadingText, Box(kMargin + 32, 47, 200, 24)}),
          detail(STR_MODEL_PREFIX, firmware.model, kFileLeft, 240),
          detail(STR_VERSION_PREFIX, firmware.version, kFileLeft + 250, 160),
          detail(STR_DATE_PREFIX, firmware.date, kFileLeft + 420, 200),
          ColorItem(theme::kHairline, {Box(0, kHeaderHeight - 1, kDesignWidth, 1)}),
      });
}

class PathSource : public ITEM_SOURCE {
 public:
  explicit PathSource(Callback<std::u16string()> path) : path_(path) {}
  BoundValue Data() override { return BoundValue::Text(PathLine(path_())); }

 private:
  Callback<std::u16string()> path_;
};

}  // namespace

FirmwareTexts RunningFirmwareTexts() {
  const FirmwareIdentity firmware = RunningFirmware();
  return {Widen(firmware.model), Format(u"%04d", firmware.version), Widen(firmware.date)};
}

ITEM_TEMPLATE BrowserPage(EFI_STRING_ID title, const FirmwareTexts& firmware,
                          Callback<std::u16string()> path, Callback<void()> leave) {
  return PageItem({kScreenPage})
      .OnCancel(leave)
      .OnEvent(IgnoreHotKeys)
      .Holding({
          Header(title, firmware),
          ITEM_TEMPLATE(ITEM_KIND::kText, MakeRef<PathSource>(path), BOUND_VALUE_TYPE::kText,
                        {kBodyText, TextColor(theme::kAccent), Box(kMargin, 94, kWidth, 24)}),
          TextItem(STR_DRIVE_HEADING, {kHeadingText, Box(kMargin, kHeadingTop, kDriveWidth, 24)}),
          TextItem(STR_FOLDER_HEADING, {kHeadingText, Box(kFileLeft, kHeadingTop, kFileWidth, 24)}),
          ColorItem(theme::kBar, {Box(0, kFooterTop, kDesignWidth, kDesignHeight - kFooterTop)}),
          ColorItem(theme::kHairline, {Box(0, kFooterTop, kDesignWidth, 1)}),
      });
}

ITEM_TEMPLATE BrowserList(Callback<std::vector<std::u16string>()> rows,
                          Callback<void(const ItemEvent&)> chosen, ItemStyle place) {
  return OptionListItem(rows, {kOptionList}).With(place).OnValue(chosen);
}

std::vector<std::u16string> LabelsOf(const std::vector<USB_VOLUME_LIST::Volume>& volumes) {
  std::vector<std::u16string> labels;
  labels.reserve(volumes.size());
  for (const USB_VOLUME_LIST::Volume& volume : volumes) labels.push_back(volume.label);
  return labels;
}

ITEM_TEMPLATE FileList(Callback<std::vector<std::u16string>()> rows,
                       Callback<void(const ItemEvent&)> chosen) {
  return BrowserList(rows, chosen, {Box(kFileLeft, kListTop, kFileWidth, kListBottom - kListTop)})
      .Tag(kFileListTag);
}

void ShowFileList(ITEM_NODE& page) {
  const ITEM_NODE* list = FindItemByTag(page, kFileListTag);
  ShowItemTree(&page, list != nullptr ? list->source.get() : nullptr);
}

ITEM_TEMPLATE BrowserCard(uint16_t icon, EFI_STRING_ID heading, int left, int width) {
  return PageItem({kCard, Box(left, kCardTop, width, kCardHeight)})
      .Holding({
          ImageItem(icon, {Box(kCardPadding, 14, theme::kIconSize, theme::kIconSize)}),
          TextItem(heading, {kHeadingText, Box(kCardPadding + 26, 11, width - 60, 24)}),
      });
}

ITEM_TEMPLATE CardLine(int line, Callback<std::u16string()> text, int card_width) {
  return TextItem(text, {kDetailText, Box(kCardPadding, kCardTextTop + line * kCardLineHeight,
                                          card_width - 2 * kCardPadding, kCardLineHeight)});
}

ITEM_TEMPLATE HelpCard(EFI_STRING_ID text, int left, int width) {
  return BrowserCard(IMG_HELP, STR_HELP_HEADING, left, width)
      .Holding({TextItem(text, {kDetailText, AlignText(Align::kStart, Align::kStart),
                                Box(kCardPadding, kCardTextTop + 2, width - 2 * kCardPadding,
                                    kCardHeight - kCardTextTop - 4)})});
}

ITEM_TEMPLATE ExitButton(Callback<void()> leave) {
  return ButtonItem(
      STR_BROWSER_EXIT, leave,
      {kPushButton, At(kDesignWidth - kMargin - theme::kButtonWidth, kFooterTop + 13)});
}

void IgnoreHotKeys(ItemEvent& event) {
  if (event.kind == ITEM_EVENT_KIND::kKey && GetInputManager().CurrentKey().scan_code != SCAN_F12) {
    event.handled = true;
  }
}
