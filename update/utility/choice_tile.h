// Large picture buttons to choose one of a few ways. The first press selects a tile; a second one,
// or the popup's Next button, acts on it.
#pragma once

#include "app/items/templates.h"

class TileChoice {
 public:
  static constexpr int kTileWidth = 182;
  static constexpr int kTileHeight = 132;

  // `place` gives its corner. The picture is 48 pixels square. This object must outlive the tile.
  ITEM_TEMPLATE Tile(EFI_STRING_ID text, uint16_t picture, void (*action)(),
                     const ITEM_PROPERTY_TEMPLATE& place);

  // Does nothing while no tile is selected.
  void Confirm() const;
  void Clear() { selected_ = nullptr; }

 private:
  void Press(void (*action)());

  void (*selected_)() = nullptr;
};
