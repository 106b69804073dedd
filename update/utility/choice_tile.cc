#include "update/utility/choice_tile.h"

#include "app/items/navigation.h"
#include "app/kit/styles.h"

namespace {

constexpr int kPictureSize = 48;

constexpr auto kTileSize = Size(TileChoice::kTileWidth, TileChoice::kTileHeight);

// It lies over the picture and the text, which would otherwise take the clicks.
constexpr ITEM_PROPERTY_TEMPLATE kClearButton[] = {kTileSize,
                                                   Frame(2 * theme::kCornerRadius),
                                                   Fill(gfx::kTransparent),
                                                   HoverFill(theme::kHoverTint),
                                                   FocusFill(theme::kFocusTint),
                                                   Outline(theme::kOutline),
                                                   HoverOutline(theme::kMutedText),
                                                   FocusOutline(theme::kAccent)};

}  // namespace

ITEM_TEMPLATE TileChoice::Tile(EFI_STRING_ID text, uint16_t picture, void (*action)(),
                               const ITEM_PROPERTY_TEMPLATE& place) {
  return PageItem({kCard, place, kTileSize})
      .Holding({
          ImageItem(picture,
                    {Box((kTileWidth - kPictureSize) / 2, 24, kPictureSize, kPictureSize)}),
          TextItem(text, {kBodyText, AlignText(Align::kCenter), Box(6, 80, kTileWidth - 12, 42)}),
          ImageItem(IMG_TILE_SELECTED,
                    {Box(kTileWidth - 28, 10, theme::kIconSize, theme::kIconSize)})
              .State([this, action] { return ShownIf(selected_ == action); }),
          ITEM_TEMPLATE(ITEM_KIND::kButton, {kClearButton}).OnActivate([this, action] {
            Press(action);
          }),
      });
}

void TileChoice::Confirm() const {
  if (selected_ != nullptr) selected_();
}

void TileChoice::Press(void (*action)()) {
  if (std::exchange(selected_, action) == action) return action();
  RefreshOpenPages();
}
