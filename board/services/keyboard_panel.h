// The on-screen keyboard's keys: where they lie, how they look and what they type.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "graphics/bitmap.h"
#include "platform/protocols/key_code.h"
#include "platform/protocols/overlay_service.h"

namespace board {

class KeyboardPanel {
 public:
  static constexpr int kWidth = 566;
  static constexpr int kHeight = 176;

  KeyboardPanel() { SetMode(OverlayMode::kDefault); }

  void SetMode(OverlayMode mode);

  // Takes the pointer's place on the panel and its left button. A key types when it is let go:
  // Enter closes the panel, and what lies beneath must not get the rest of the click.
  std::optional<KEY_RECORD> Track(int x, int y, bool held);
  void LosePointer();

  // Whether the look has changed since the last Draw.
  bool changed() const { return changed_; }
  // Empty without memory.
  gfx::Bitmap Draw();

 private:
  struct Key {
    gfx::IRect box;
    char16_t plain;
    char16_t shifted;
  };

  void LayOutRow(int row, int rows, std::u16string_view plain, std::u16string_view shifted);
  char16_t CharacterOf(const Key& key) const { return shift_ ? key.shifted : key.plain; }
  void SetPressed(const Key* key);

  std::vector<Key> keys_;
  const Key* pressed_ = nullptr;
  bool held_ = false;
  bool shift_ = false;  // For the next key only.
  bool changed_ = true;
};

}  // namespace board
