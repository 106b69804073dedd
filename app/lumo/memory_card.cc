#include "app/lumo/memory_card.h"

#include "app/board/board_info.h"
#include "app/items/widgets.h"
#include "app/per_run.h"
#include "core/hii_strings.h"
#include "generated/strings.h"
#include "platform/firmware.h"
#include "platform/protocols/board_readings.h"
#include "platform/text.h"

namespace {

struct MemoryCard {
  Ref<ITEM_NODE> card;
  std::vector<EFI_STRING_ID> profiles;  // "Disabled" is the option after them.
  size_t selected = 0;
  std::u16string name;  // Of the selected profile.
};
PerRun<MemoryCard> memory;

std::vector<std::u16string> ProfileOptions() {
  std::vector<std::u16string> options;
  for (const EFI_STRING_ID profile : memory->profiles) options.push_back(GetHiiString(profile));
  options.push_back(GetHiiString(STR_MEMORY_PROFILE_OFF));
  return options;
}

std::u16string ProfileText() {
  const bool disabled = memory->selected == memory->profiles.size() || memory->name == u"Disabled";
  return disabled ? GetHiiString(STR_MEMORY_PROFILE_OFF) : memory->name;
}

void ShowProfile(const BOARD_INFO_PROTOCOL* board, size_t index) {
  memory->selected = std::min(index, memory->profiles.size());
  memory->name = board != nullptr ? TextInField(BytesOf(board->profile_name)) : u"";
  if (memory->card->view() != nullptr) UpdateItems(*memory->card);
}

void OnMemoryProfileChange(const ItemEvent& event) {
  const auto* board = LocateProtocol<BOARD_INFO_PROTOCOL>();
  const auto index = static_cast<uint8_t>(event.number.value_or(0));
  if (board != nullptr) board->SelectProfile(index);
  ShowProfile(board, index);
}

}  // namespace

ITEM_TEMPLATE BuildMemoryCard(const CardPlace& place) {
  constexpr int kRuleTop = 52;
  constexpr int kComboWidth = 136;
  constexpr int kComboY = kCardTitleHeight + kRuleTop + 19;
  const int text_width = place.inner_width() - kComboWidth - 8;
  ITEM_TEMPLATE card = CardItem(place, IMG_CARD_MEMORY, STR_DRAM_STATUS);
  for (size_t slot = 0; slot < BOARD_GUI_PROFILE::kDimmSlots; ++slot) {
    card.Holding({TextItem([slot] { return GetDimmSlotText(slot); },
                           {kCardText, place.Line(static_cast<int>(slot) * kCardLineHeight)})});
  }
  memory->card = card.Holding({
      ColorItem(theme::kHairline, {place.Line(kRuleTop, 1)}),
      TextItem(STR_MEMORY_PROFILE,
               {kBodyText, Font(theme::kMediumFont), place.Line(kRuleTop + 13), Width(text_width)}),
      TextItem(ProfileText, {kCaptionText, place.Line(kRuleTop + 34), Width(text_width)}),
      ITEM_TEMPLATE(ITEM_KIND::kComboBox,
                    {kComboBox, At(place.right() - kComboWidth, kComboY), Width(kComboWidth)})
          .Options(ProfileOptions)
          .Data(BOUND_VALUE_TYPE::kOptionIndex, [] { return BoundValue::Number(memory->selected); })
          .OnValue(OnMemoryProfileChange),
  });
  return card;
}

void UpdateMemoryProfileText(bool force_disabled) {
  const auto* board = LocateProtocol<BOARD_INFO_PROTOCOL>();
  const uint8_t available = board != nullptr ? board->GetAvailableProfiles() : 0;
  memory->profiles.clear();
  if (available & BOARD_INFO_PROTOCOL::kProfile1) memory->profiles.push_back(STR_MEMORY_PROFILE_1);
  if (available & BOARD_INFO_PROTOCOL::kProfile2) memory->profiles.push_back(STR_MEMORY_PROFILE_2);

  uint8_t current = BOARD_INFO_PROTOCOL::kNoProfile;
  if (available != 0 && !force_disabled) board->GetCurrentProfile(&current);
  ShowProfile(board, current);
}
