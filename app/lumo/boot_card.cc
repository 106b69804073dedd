#include "app/lumo/boot_card.h"

#include <algorithm>

#include "app/front/boot_device.h"
#include "app/items/widgets.h"
#include "app/lumo/lumo_page.h"
#include "app/per_run.h"
#include "core/boot/options.h"
#include "core/boot/order.h"
#include "core/hii_strings.h"
#include "core/variables/cache.h"
#include "generated/strings.h"
#include "toolkit/containers/drag_list.h"

namespace {

using Order = std::vector<uint16_t>;

constexpr int kListTop = 62;
constexpr int kListMargin = 66;     // Above and below it together.
constexpr int kScrollBarRoom = 13;  // In the card's padding, beside the rows.

struct BootCard {
  Ref<ITEM_NODE> card;
  Ref<ITEM_NODE> list;
  int row_width = 0;
  Order rows;           // The option of each row, from the top.
  bool edited = false;  // That order is not in the cache yet.
};
PerRun<BootCard> boot;

// Disabled entries name no option.
bool IsListed(uint16_t number) {
  const BOOT_OPTION* option = FindBootOption(number);
  return option != nullptr && !option->hidden();
}

Order ListedEntries(Order order) {
  std::erase_if(order, [](uint16_t number) { return !IsListed(number); });
  return order;
}

std::u16string RowText(uint16_t number) {
  const BOOT_OPTION* option = FindBootOption(number);
  return option != nullptr ? std::u16string(GetBootOptionName(*option)) : u"";
}

// So high that a list with more rows than fit shows a part of the next.
constexpr ITEM_PROPERTY_TEMPLATE kRow[] = {Height(50),
                                           Frame(theme::kCornerRadius),
                                           Fill(theme::kPopup),
                                           HoverFill(theme::kButton),
                                           FocusFill(theme::kButton),
                                           Outline(theme::kHairline),
                                           HoverOutline(theme::kOutline),
                                           FocusOutline(theme::kAccent),
                                           FontSize(theme::kHelpSize),
                                           Set(Attr::kLabelFitHeight),
                                           TextColor(theme::kText),
                                           HoverText(theme::kText),
                                           FocusText(theme::kText),
                                           Set(Attr::kIconLayout, IconLayout::kLeft),
                                           Set(Attr::kIconSize, kBootDeviceIconSize)};

void ShowRows() {
  RemoveItemChildren(*boot->list);
  for (const uint16_t number : boot->rows) {
    const uint16_t icon = BootDeviceIcon(ClassifyBootDevice(number));
    AppendItemChild(*boot->list, ButtonItem([number] { return RowText(number); }, {},
                                            {kRow, Width(boot->row_width), Icon(icon, icon)}));
  }
  boot->list->MarkDirty(ITEM_DIRTY::kRebuild);
  UpdateItems(*boot->card);
}

void OnBootListEvent(const ItemEvent& event) {
  boot->rows.assign(event.ids.begin(), event.ids.end());
  boot->edited = true;
}

}  // namespace

ITEM_TEMPLATE BuildBootCard(const CardPlace& place, Callback<void()> on_switch_all) {
  constexpr int kSwitchWidth = 104;
  boot->row_width = place.inner_width();
  boot->list = ITEM_TEMPLATE(ITEM_KIND::kDragList,
                             {Box(kCardPadding, kListTop, place.inner_width() + kScrollBarRoom,
                                  place.height - kListMargin),
                              Set(Attr::kOrientation, Orientation::kVertical), Stacked(0, 4)})
                   .Data(BOUND_VALUE_TYPE::kOptionOrder, [] { return BoundValue::Ids(boot->rows); })
                   .OnValue(OnBootListEvent);
  boot->card = CardItem(place, IMG_CARD_BOOT, STR_BOOT_PRIORITY)
                   .Holding({
                       ButtonItem(STR_SWITCH_ALL, on_switch_all,
                                  {kLinkButton, Set(Attr::kFaceFitBoth, false),
                                   FontSize(theme::kCaptionSize), AlignLegend(Align::kEnd),
                                   Box(place.right() - kSwitchWidth, 10, kSwitchWidth, 24)}),
                       TextItem(STR_DRAG_HINT, {kCaptionText, place.Line(-6, 18)}),
                       boot->list,
                   });
  return boot->card;
}

void PlaceBootCard(const CardPlace& place) {
  ApplyItemProperties(*boot->card, {Box(place.x, place.y, place.width, place.height)});
  ApplyItemProperties(*boot->list, {Height(place.height - kListMargin)});
  boot->list->WidgetAs<CDragListContainer>()->ResetPosition();
}

void BuildLumoBootList() {
  Order cached = ListedEntries(CachedBootOrder());
  if (!std::ranges::is_permutation(cached, boot->rows)) boot->edited = false;
  if (boot->edited || cached == boot->rows) return;
  boot->rows = std::move(cached);
  ShowRows();
}

// The entries that have no row keep their places.
void StoreLumoBootOrder() {
  Order order = CachedBootOrder();
  if (!std::exchange(boot->edited, false)) return;
  if (!std::ranges::is_permutation(ListedEntries(order), boot->rows)) return;
  auto row = boot->rows.begin();
  for (uint16_t& entry : order) {
    if (IsListed(entry)) entry = *row++;
  }
  SetVariableCacheValueRaw(kVarBootOrder, 0, BytesOf(order));
}

void DropLumoBootOrder() { boot->edited = false; }
