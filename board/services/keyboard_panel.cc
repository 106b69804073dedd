/*
 * Lays out a keyboard from strings of characters, turns the pointer's movements over it into typed
 * keys and paints it into a bitmap. SetMode builds the keys; Track then picks the pressed one and
 * returns a key record on release, while Draw paints the same keys with the pressed one lit. The
 * pressed key is remembered as a pointer into the key vector, so rebuilding the vector must also
 * drop that pointer. Whatever alters the look raises a flag, which Draw lowers.
 */
#include "board/services/keyboard_panel.h"

#include <algorithm>
#include <span>
#include <utility>

#include "graphics/canvas.h"
#include "graphics/text.h"
#include "platform/uefi/console.h"

namespace board {
namespace {

// Stands for the Shift key inside the panel only: Track acts on it and returns no key for it.
constexpr char16_t kShift = u'\x0E';
constexpr char16_t kEscape = u'\x1B';

// A character that is repeated is one key, so many times as wide.
struct Row {
  std::u16string_view plain;
  std::u16string_view shifted = plain;
};
// Both strings of a row must agree in length and position, since runs are found in the plain one
// and the shifted character is taken from the same index.
constexpr Row kTextRows[] = {
    {u"`1234567890-=\b\b", u"~!@#$%^&*()_+\b\b"},
    {u"\x1B\x1Bqwertyuiop[]\\", u"\x1B\x1BQWERTYUIOP{}|"},
    {u"asdfghjkl;'\r\r\r\r", u"ASDFGHJKL:\"\r\r\r\r"},
    {u"\x0E\x0Ezxcvbnm,./   ", u"\x0E\x0EZXCVBNM<>?   "},
};
constexpr Row kNumericRows[] = {{u"789\b"}, {u"456\x1B"}, {u"123-"}, {u"00\r\r"}};

constexpr int kMargin = 5;
constexpr int kHalfGap = 2;
constexpr float kKeyRadius = 4;
constexpr gfx::Color kPanelColor = 0xFF0B1017;
constexpr gfx::Color kKeyColor = 0xFF2B3746;
constexpr gfx::Color kNamedKeyColor = 0xFF1B2430;
constexpr gfx::Color kLitKeyColor = 0xFF127887;
constexpr gfx::Paint kLabel = {.color = 0xFFE6EDF3, .text_size = 16};
constexpr int kLabelDrop = 6;  // From the middle of a key to its label's baseline.

// Empty for a key that shows its character.
std::u16string_view NameOf(char16_t character) {
  switch (character) {
    case CHAR_BACKSPACE:
      return u"Back";
    case CHAR_CARRIAGE_RETURN:
      return u"Enter";
    case kShift:
      return u"Shift";
    case kEscape:
      return u"Esc";
    case u' ':
      return u"Space";
    default:
      return {};
  }
}

}  // namespace

void KeyboardPanel::SetMode(OverlayMode mode) {
  const std::span<const Row> rows = mode == OverlayMode::kNumeric ? kNumericRows : kTextRows;
  keys_.clear();
  int index = 0;
  for (const Row& row : rows) {
    LayOutRow(index++, static_cast<int>(rows.size()), row.plain, row.shifted);
  }
  // The old pointer led into the cleared vector. held_ is kept, so a button that is still down
  // presses nothing in the new layout.
  pressed_ = nullptr;
  shift_ = false;
  changed_ = true;
}

void KeyboardPanel::LayOutRow(int row, int rows, std::u16string_view plain,
                              std::u16string_view shifted) {
  // Multiplying before dividing lets neighbours share an edge and the last key end at the margin.
  // Esc covers 0 to 2 of 15 columns, so it runs from 5 to 5 + 2 * 556 / 15 = 79.
  const auto edge = [](size_t index, size_t count, int extent) {
    return kMargin + static_cast<int>(index * (extent - 2 * kMargin) / count);
  };
  for (size_t first = 0, end = 0; first < plain.size(); first = end) {
    // For a run that ends the row the search gives npos, which min cuts to the row's length.
    end = std::min(plain.find_first_not_of(plain[first], first), plain.size());
    keys_.push_back({{edge(first, plain.size(), kWidth), edge(row, rows, kHeight),
                      edge(end, plain.size(), kWidth), edge(row + 1, rows, kHeight)},
                     plain[first],
                     shifted[first]});
  }
}

std::optional<KEY_RECORD> KeyboardPanel::Track(int x, int y, bool held) {
  const bool was_held = std::exchange(held_, held);
  if (held && !was_held) {
    const auto key =
        std::ranges::find_if(keys_, [=](const Key& k) { return k.box.Contains(x, y); });
    SetPressed(key == keys_.end() ? nullptr : &*key);
  }
  // Sliding off cancels the key: held_ stays true, so sliding back does not press it again.
  if (pressed_ != nullptr && !pressed_->box.Contains(x, y)) SetPressed(nullptr);
  if (held || pressed_ == nullptr) return std::nullopt;

  const char16_t character = CharacterOf(*pressed_);
  SetPressed(nullptr);
  // A second Shift undoes the first, and any other key uses it up. The character had to be read
  // before this, as it depends on shift_.
  shift_ = character == kShift && !shift_;
  if (character == kShift) return std::nullopt;
  return character == kEscape ? KEY_RECORD{.scan_code = SCAN_ESC}
                              : KEY_RECORD{.character = character};
}

void KeyboardPanel::LosePointer() {
  SetPressed(nullptr);
  held_ = true;  // A drag that comes in from outside presses nothing.
}

// The |= keeps an earlier change that has not been drawn yet.
void KeyboardPanel::SetPressed(const Key* key) { changed_ |= std::exchange(pressed_, key) != key; }

gfx::Bitmap KeyboardPanel::Draw() {
  gfx::Bitmap bitmap = gfx::Bitmap::Create(kWidth, kHeight);
  bitmap.Clear(kPanelColor);
  gfx::Canvas canvas(bitmap);
  for (const Key& key : keys_) {
    const char16_t character = CharacterOf(key);
    const std::u16string_view name = NameOf(character);
    const bool lit = &key == pressed_ || (character == kShift && shift_);
    const gfx::Color resting = name.empty() ? kKeyColor : kNamedKeyColor;
    canvas.DrawRoundRect(key.box.Outset(-kHalfGap), kKeyRadius,
                         {.color = lit ? kLitKeyColor : resting});
    const std::u16string_view label = name.empty() ? std::u16string_view(&character, 1) : name;
    canvas.DrawText(label,
                    {key.box.left + (key.box.width() - gfx::MeasureTextWidth(label, kLabel)) / 2,
                     key.box.top + key.box.height() / 2 + kLabelDrop},
                    kLabel);
  }
  changed_ = false;
  return bitmap;
}

}  // namespace board
