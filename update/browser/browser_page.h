// The parts of a full-screen page with a list of drives at the left and of files at the right.
// Places are those on the screen.
#pragma once

#include "app/files/volumes.h"
#include "app/items/templates.h"
#include "app/kit/styles.h"

namespace browser_layout {

inline constexpr int kMargin = 19;
inline constexpr int kGap = 12;
inline constexpr int kWidth = kDesignWidth - 2 * kMargin;
inline constexpr int kDriveWidth = 260;
inline constexpr int kFileLeft = kMargin + kDriveWidth + kGap;
inline constexpr int kFileWidth = kDesignWidth - kMargin - kFileLeft;
inline constexpr int kHeadingTop = 128;
inline constexpr int kListTop = 158;
inline constexpr int kListBottom = 568;
// The cards below the lists, and the band below those.
inline constexpr int kCardTop = kListBottom + kGap;
inline constexpr int kCardHeight = 116;
inline constexpr int kCardPadding = 16;
inline constexpr int kFooterTop = 708;

}  // namespace browser_layout

// A firmware as it is shown.
struct FirmwareTexts {
  std::u16string model;
  std::u16string version;
  std::u16string date;
};
FirmwareTexts RunningFirmwareTexts();

// The root, with the title, the running firmware, the path line and the lists' headings. Escape
// calls `leave`. Add the lists with Holding, in the order of the focus, and then the ExitButton.
ITEM_TEMPLATE BrowserPage(EFI_STRING_ID title, const FirmwareTexts& firmware,
                          Callback<std::u16string()> path, Callback<void()> leave);

// `chosen` hears the row's number.
ITEM_TEMPLATE BrowserList(Callback<std::vector<std::u16string>()> rows,
                          Callback<void(const ItemEvent&)> chosen, ItemStyle place);
std::vector<std::u16string> LabelsOf(const std::vector<USB_VOLUME_LIST::Volume>& volumes);
// The one at the right.
ITEM_TEMPLATE FileList(Callback<std::vector<std::u16string>()> rows,
                       Callback<void(const ItemEvent&)> chosen);
// Shows what has changed, with the focus on that list.
void ShowFileList(ITEM_NODE& page);

// Lines are counted from 0, below the heading.
ITEM_TEMPLATE BrowserCard(uint16_t icon, EFI_STRING_ID heading, int left, int width);
ITEM_TEMPLATE CardLine(int line, Callback<std::u16string()> text, int card_width);
ITEM_TEMPLATE HelpCard(EFI_STRING_ID text, int left, int width);
ITEM_TEMPLATE ExitButton(Callback<void()> leave);

// For a root's OnEvent: of the setup's hot keys only the screenshot works on these pages.
void IgnoreHotKeys(ItemEvent& event);
