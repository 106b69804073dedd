#include "app/front/front_page.h"

#include <algorithm>
#include <array>

#include "app/front/boot_pages.h"
#include "app/front/front_frame.h"
#include "app/items/navigation.h"
#include "app/per_run.h"
#include "app/session/main_setup.h"
#include "app/session/screen_handover.h"
#include "engine/boot/launch.h"
#include "generated/strings.h"
#include "platform/variable.h"

namespace {

constexpr char16_t kLayoutName[] = u"FPLayoutOrder";
constexpr EFI_GUID kLayoutGuid = Guid("4DB88A62-6721-47A0-9082-280B00323594");

void FrontPageLaunchShell() {
  const ScreenHandover handover;
  if (EFI_ERROR(BootFvFile(kShellFileGuid))) BootFromFileSystems(u"shell.efi");
}

struct Tile {
  uint16_t id;  // As the variable holds it.
  EFI_STRING_ID text;
  uint16_t icon;
  uint16_t active_icon;
  void (*action)();
};
constexpr Tile kTiles[] = {
    {5, STR_ENTER_SETUP, IMG_TILE_SETUP, IMG_TILE_SETUP_ACTIVE, EnterMainSetup},
    {6, STR_TILE_EXIT, IMG_TILE_EXIT, IMG_TILE_EXIT_ACTIVE, LeaveSetup},
    {7, STR_TILE_SHELL, IMG_TILE_SHELL, IMG_TILE_SHELL_ACTIVE, FrontPageLaunchShell},
    {8, STR_BOOT_ORDER, IMG_TILE_BOOT_LIST, IMG_TILE_BOOT_LIST_ACTIVE, FrontPageShowBootList},
    {9, STR_BBS_MENU, IMG_TILE_BBS_MENU, IMG_TILE_BBS_MENU_ACTIVE, FrontPageShowBbsMenu},
};
using TileOrder = std::array<uint16_t, std::size(kTiles)>;

struct FrontPage {
  Ref<ITEM_NODE> root;
  std::optional<TileOrder> order;
};
PerRun<FrontPage> front;

// The operating system can write the variable. It counts only when it names each tile once.
TileOrder ReadTileOrder() {
  TileOrder standard;
  std::ranges::transform(kTiles, standard.begin(), &Tile::id);
  const std::optional<TileOrder> stored = ReadVariable<TileOrder>(kLayoutName, kLayoutGuid);
  return stored && std::ranges::is_permutation(*stored, standard) ? *stored : standard;
}

TileOrder& CurrentTileOrder() {
  if (!front->order) front->order = ReadTileOrder();
  return *front->order;
}

BoundValue TileIds() {
  return BoundValue::Ids({CurrentTileOrder().begin(), CurrentTileOrder().end()});
}

void OnTilesMoved(const ItemEvent& event) {
  if (event.ids.size() == std::size(kTiles)) std::ranges::copy(event.ids, front->order->begin());
}

constexpr int kTitleTop = 168;
constexpr int kBodyTop = 248;
constexpr int kBodyWidth = kDesignWidth - 2 * kFrontMargin;
constexpr int kTileWidth = 176;
constexpr int kTileGap = 12;
constexpr int kTilesHeight = 200;

constexpr ITEM_PROPERTY_TEMPLATE kTile[] = {kCardButton,
                                            Font(theme::kMediumFont),
                                            FontSize(theme::kBodySize),
                                            Set(Attr::kButtonWidth, kTileWidth),
                                            Set(Attr::kMarginY, 36),
                                            Set(Attr::kIconLayout, IconLayout::kAbove),
                                            Set(Attr::kIconSize, 88)};

ITEM_TEMPLATE BuildTiles() {
  ITEM_TEMPLATE tiles(ITEM_KIND::kDragList,
                      {Box(kFrontMargin, kBodyTop, kBodyWidth, kTilesHeight),
                       Set(Attr::kOrientation, Orientation::kHorizontal), Stacked(0, kTileGap)});
  for (const uint16_t id : CurrentTileOrder()) {
    const Tile& tile = *std::ranges::find(kTiles, id, &Tile::id);
    tiles.Holding({ButtonItem(tile.text, tile.action, {kTile, Icon(tile.icon, tile.active_icon)})});
  }
  return tiles.Data(BOUND_VALUE_TYPE::kOptionOrder, TileIds).OnValue(OnTilesMoved);
}

Ref<ITEM_NODE> BuildFrontPageTree() {
  return FrontFrame().Holding({
      TextItem(STR_FRONT_PAGE_TITLE, {kFrontTitle, At(kFrontMargin, kTitleTop), Width(kBodyWidth)}),
      BuildTiles(),
      TextItem(STR_FRONT_PAGE_HINT, {kBodyText, TextColor(theme::kMutedText),
                                     Box(kFrontMargin, kBodyTop + kTilesHeight, kBodyWidth, 24)}),
  });
}

}  // namespace

void ShowFrontPage() {
  if (!front->root) front->root = BuildFrontPageTree();
  ShowAsCurrentPage(front->root.get());
}

void SaveFrontPageLayout() {
  WriteVariable(kLayoutName, kLayoutGuid, kStoredRuntime, BytesOf(CurrentTileOrder()));
}
