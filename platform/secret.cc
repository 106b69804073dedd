#include "platform/secret.h"

void Wipe(MutableByteSpan bytes) {
  for (volatile uint8_t& byte : bytes) byte = 0;
}

void WipeAndFreeString(std::u16string& text) {
  text.resize(text.capacity());
  Wipe(WritableBytesOf(text));
  std::u16string().swap(text);
}

void Secret::Assign(std::u16string_view text) {
  // Built aside, since the text may be a view of this one.
  decltype(characters_) characters(text.begin(), text.end());
  characters.push_back(0);
  characters_.swap(characters);
}

void Secret::Append(char16_t character) {
  if (characters_.empty()) characters_.push_back(0);
  characters_.back() = character;
  characters_.push_back(0);
}

void Secret::Truncate(size_t size) {
  if (size >= this->size()) return;
  Wipe(WritableBytesOf(characters_).subspan(size * sizeof(char16_t)));
  characters_.resize(size + 1);
}
