#include "app/lumo/tuning_card.h"

#include "app/board/board_info.h"
#include "app/board/tuning_profile.h"
#include "app/items/widgets.h"
#include "app/per_run.h"
#include "core/hii_strings.h"
#include "engine/board_functions.h"
#include "generated/strings.h"
#include "toolkit/widgets/animated_image.h"

namespace {

using enum TuningProfile;

struct ProfileLook {
  EFI_STRING_ID name;
  uint16_t dial;
  uint16_t balance;
  gfx::Color color;
};

constexpr ProfileLook kLooks[] = {
    {STR_TUNING_POWER_SAVING, IMG_TUNING_DIAL_SAVING, IMG_TUNING_BALANCE_SAVING, 0xFF6CE55A},
    {STR_TUNING_NORMAL, IMG_TUNING_DIAL_NORMAL, IMG_TUNING_BALANCE_NORMAL, 0xFFFFFFFF},
    {STR_TUNING_OPTIMAL, IMG_TUNING_DIAL_OPTIMAL, IMG_TUNING_BALANCE_OPTIMAL, 0xFFFF0037},
    {STR_TUNING_CUSTOMIZED, IMG_TUNING_DIAL_CUSTOM, IMG_TUNING_BALANCE_CUSTOM, 0xFF1CECFE},
};

const ProfileLook& LookOf(TuningProfile profile) { return kLooks[static_cast<size_t>(profile)]; }

enum : ItemTag { kDial = 1, kBalance, kNameButton };

struct TuningCard {
  Ref<ITEM_NODE> card;
  TuningProfile selected = kNormal;
};
PerRun<TuningCard> tuning;

void ShowImage(ItemTag tag, uint16_t id, std::optional<uint16_t> from) {
  auto* image = FindItemByTag(*tuning->card, tag)->WidgetAs<CAnimatedImageControl>();
  image->SetImageId(id);
  if (from) image->Start(*from, CAnimatedImageControl::Transition::kSlide);
}

void ShowProfile(TuningProfile profile, bool animate) {
  const ProfileLook& before = LookOf(std::exchange(tuning->selected, profile));
  const ProfileLook& look = LookOf(profile);
  ShowImage(kDial, look.dial, animate ? std::optional(before.dial) : std::nullopt);
  ShowImage(kBalance, look.balance, animate ? std::optional(before.balance) : std::nullopt);
  ITEM_NODE& button = *FindItemByTag(*tuning->card, kNameButton);
  ApplyItemProperties(button,
                      {TextColor(look.color), HoverText(look.color), FocusText(look.color)});
  button.MarkDirty(ITEM_DIRTY::kText);
  UpdateItems(*tuning->card);
}

// Some processors have no power-saving profile.
TuningProfile LowestProfile() {
  return ReadMemoryKind() >= MemoryKind::kBlocks || IsCpuModelMatch() ? kNormal : kPowerSaving;
}

TuningProfile Step(TuningProfile profile, int by) {
  return static_cast<TuningProfile>(static_cast<int>(profile) + by);
}

// Neither arrow leads to kCustomized.
void OnTuningNext() {
  const TuningProfile now = tuning->selected;
  ShowProfile(now < kOptimal ? Step(now, +1) : LowestProfile(), TestSetupByte448());
}

void OnTuningPrevious() {
  const TuningProfile now = tuning->selected;
  ShowProfile(now > LowestProfile() ? Step(now, -1) : kOptimal, TestSetupByte448());
}

constexpr int kImageSize = 80;
constexpr int kArrowSize = 32;

constexpr ITEM_PROPERTY_TEMPLATE kSelector[] = {kPushButton,
                                                Height(kArrowSize),
                                                Fill(theme::kField),
                                                HoverFill(theme::kPopup),
                                                FocusFill(theme::kField),
                                                Outline(theme::kOutline),
                                                HoverOutline(theme::kMutedText),
                                                FocusOutline(theme::kAccent)};

constexpr ITEM_PROPERTY_TEMPLATE kGoalLabel[] = {kCaptionText, FontSize(11)};

ITEM_TEMPLATE ProfileImage(ItemTag tag, int x, int y) {
  return ITEM_TEMPLATE(ITEM_KIND::kAnimatedImage, {Box(x, y, kImageSize, kImageSize)})
      .Tag(tag)
      .OnActivate(OnTuningNext);
}

ITEM_TEMPLATE ArrowButton(uint16_t image, Callback<void()> action, int x, int y) {
  return ITEM_TEMPLATE(ITEM_KIND::kButton, {kSelector, At(x, y), Width(kArrowSize), Picture(image)})
      .OnActivate(action);
}

}  // namespace

ITEM_TEMPLATE BuildTuningCard(const CardPlace& place) {
  constexpr int kImagesY = 76;
  constexpr int kGoalsX = kCardPadding + kImageSize + 12;
  constexpr int kArrowPitch = kArrowSize + 6;
  const int goals_width = place.right() - kGoalsX;
  const int selector_y = place.height - kCardPadding - kArrowSize;
  const auto goal_line = [&](int y) { return Box(kGoalsX, y, goals_width, 16); };
  ITEM_TEMPLATE card =
      CardItem(place, IMG_CARD_TUNING, STR_SYSTEM_TUNING)
          .Holding({
              TextItem(STR_SYSTEM_TUNING_HINT,
                       {kCaptionText, AlignText(Align::kStart, Align::kStart), place.Line(-6, 34)}),
              ProfileImage(kDial, kCardPadding + 8, kImagesY + 4),
              ProfileImage(kBalance, kGoalsX + (goals_width - kImageSize) / 2, kImagesY + 2),
              TextItem(STR_GOAL_PERFORMANCE,
                       {kGoalLabel, AlignText(Align::kCenter), goal_line(kImagesY - 9)}),
              TextItem(STR_GOAL_QUIET,
                       {kGoalLabel, Box(kGoalsX + 30, kImagesY + 72, goals_width / 3, 16)}),
              TextItem(STR_GOAL_ENERGY_SAVING,
                       {kGoalLabel, AlignText(Align::kEnd), goal_line(kImagesY + 72)}),
              ArrowButton(IMG_TUNING_PREVIOUS, OnTuningPrevious, kCardPadding, selector_y),
              ButtonItem(
                  [] { return GetHiiString(LookOf(tuning->selected).name); }, OnTuningNext,
                  {kSelector, Font(theme::kMediumFont), At(kCardPadding + kArrowPitch, selector_y),
                   Width(place.inner_width() - 2 * kArrowPitch)})
                  .Tag(kNameButton),
              ArrowButton(IMG_TUNING_NEXT, OnTuningNext, place.right() - kArrowSize, selector_y),
          });
  tuning->card = card;
  return card;
}

void ReadLumoRotationRange() { ShowProfile(GetTuningProfile().value_or(kNormal), false); }

void StoreLumoTuningProfile() { SetTuningProfile(tuning->selected); }
