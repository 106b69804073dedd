#include "app/front/boot_pages.h"

#include "app/dialogs/confirm_box.h"
#include "app/dialogs/message_box.h"
#include "app/front/boot_device.h"
#include "app/front/front_frame.h"
#include "app/items/navigation.h"
#include "app/per_run.h"
#include "core/boot/menu.h"
#include "core/boot/order.h"
#include "core/variables/cache.h"
#include "generated/strings.h"
#include "platform/variable.h"

namespace {

struct BootPage {
  Ref<ITEM_NODE> root;
  std::vector<uint16_t> order;  // Of the boot list's rows.
};
PerRun<BootPage> page;

// --- What both pages have ---

constexpr int kTitleTop = 104;
constexpr int kBodyTop = 190;
constexpr int kListLeft = 340;
constexpr int kListWidth = kDesignWidth - kFrontMargin - kListLeft;
constexpr int kRowHeight = 50;
constexpr int kSideWidth = kListLeft - kFrontMargin - 32;

constexpr ITEM_PROPERTY_TEMPLATE kDeviceList[] = {Box(kListLeft, kBodyTop, kListWidth, 496),
                                                  Set(Attr::kOrientation, Orientation::kVertical),
                                                  Stacked(0, 8)};
constexpr ITEM_PROPERTY_TEMPLATE kDeviceRow[] = {kCardButton,
                                                 Size(kListWidth - 14, kRowHeight),
                                                 FontSize(theme::kHeadingSize),
                                                 Set(Attr::kIconLayout, IconLayout::kLeft),
                                                 Set(Attr::kIconSize, kBootDeviceIconSize),
                                                 Set(Attr::kMarginX, 6)};

ITEM_TEMPLATE DeviceRow(std::u16string_view name, uint16_t option, Callback<void()> action = {}) {
  const uint16_t icon = BootDeviceIcon(ClassifyBootDevice(option));
  return ButtonItem(name, action, {kDeviceRow, Icon(icon, icon)});
}

// The list comes before the close button, so that it starts with the focus.
ITEM_TEMPLATE DevicePage(EFI_STRING_ID title, EFI_STRING_ID heading, const ITEM_TEMPLATE& list,
                         Callback<void()> close) {
  constexpr int kCloseSize = 48;
  return FrontFrame().OnCancel(close).Holding({
      TextItem(title, {kFrontTitle, At(kFrontMargin + kCloseSize + 18, kTitleTop), Width(800)}),
      TextItem(heading, {kTitleText, Box(kFrontMargin, kBodyTop, kSideWidth, kRowHeight)}),
      list,
      ButtonItem(u"", close,
                 {Pictures(IMG_CLOSE_PAGE, IMG_CLOSE_PAGE_ACTIVE),
                  Box(kFrontMargin, kTitleTop + 4, kCloseSize, kCloseSize)}),
  });
}

void ShowPage() { ShowItemTree(page->root.get()); }

void ConfirmClose(Callback<void()> confirmed) {
  AskToConfirm(STR_SAVE_AND_EXIT_TITLE, STR_SAVE_AND_EXIT_QUESTION, confirmed, ShowPage);
}

// --- The boot list ---

void StoreBootOrder() {
  if (page->order == ReadStoredBootOrder()) return;
  if (EFI_ERROR(
          WriteVariable(u"BootOrder", kGlobalVariableGuid, kStoredRuntime, BytesOf(page->order)))) {
    ShowMessageBoxIds(STR_ERROR, STR_SAVE_FAILED);
    return;
  }
  // The Boot tab relies on the disabled options being last, and a save writes its order back.
  NormalizeBootOrder();
  RefreshVariableCacheEntry(kVarBootOrder);
}

void CloseBootList() { ConfirmClose(StoreBootOrder); }

ITEM_TEMPLATE FillBootOrderList() {
  ITEM_TEMPLATE list(ITEM_KIND::kDragList, {kDeviceList});
  for (const uint16_t number : page->order) {
    const BOOT_OPTION* option = FindBootOption(number);
    list.Holding({DeviceRow(option != nullptr ? GetBootOptionName(*option) : u"", number)});
  }
  return list.Data(BOUND_VALUE_TYPE::kOptionOrder, [] { return BoundValue::Ids(page->order); })
      .OnValue([](const ItemEvent& event) {
        page->order = {event.ids.begin(), event.ids.end()};
      });
}

Ref<ITEM_NODE> BuildBootListTree() {
  return DevicePage(STR_BOOT_LIST_TITLE, STR_BOOT_ORDER, FillBootOrderList(), CloseBootList)
      .Holding({TextItem(STR_BOOT_LIST_HINT,
                         {kParagraph, TextColor(theme::kMutedText),
                          Box(kFrontMargin, kBodyTop + kRowHeight, kSideWidth, 200)})});
}

// --- The boot-device panel ---

void CloseBbsMenu() { ConfirmClose({}); }

Ref<ITEM_NODE> BuildBbsMenuTree() {
  ITEM_TEMPLATE list = VerticalListItem({kDeviceList});
  const std::vector<BOOT_MENU_ITEM> items = ListBootMenuEntries();
  for (const uint16_t entry : ListOfferedBootMenuEntries()) {
    list.Holding({DeviceRow(items[entry].name(), items[entry].option->number,
                            [entry] { BootDevice(entry); })});
  }
  return DevicePage(STR_BBS_MENU, STR_SELECT_BOOT_DEVICE, list, CloseBbsMenu);
}

}  // namespace

void FrontPageShowBootList() {
  FreeItemTree(page->root);
  page->order = ReadStoredBootOrder();
  page->root = BuildBootListTree();
  ShowPage();
}

void FrontPageShowBbsMenu() {
  page->root = BuildBbsMenuTree();
  ShowPage();
}
