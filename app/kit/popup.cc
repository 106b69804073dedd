#include "app/kit/popup.h"

#include "app/items/navigation.h"
#include "generated/strings.h"

ITEM_TEMPLATE PopupItem(const PopupLayout& layout) {
  return ITEM_TEMPLATE(ITEM_KIND::kPopupPage, {kFullScreen})
      .Holding({
          ColorItem(theme::kBackdrop, {kFullScreen, Set(Attr::kAlpha, theme::kBackdropAlpha)}),
          ColorItem(theme::kPopup, {Box(0, layout.top, kDesignWidth, layout.height)}),
          ColorItem(theme::kAccent, {Box(0, layout.top, kDesignWidth, 2)}),
      });
}

ITEM_TEMPLATE FirstButton(const PopupLayout& layout, EFI_STRING_ID text, Callback<void()> action) {
  return ButtonItem(text, action, {kPushButton, layout.Button(0, 2)});
}

ITEM_TEMPLATE LastButton(const PopupLayout& layout, EFI_STRING_ID text, Callback<void()> action) {
  return ButtonItem(text, action, {kPushButton, layout.Button(1, 2)});
}

ITEM_TEMPLATE ChoicePopupItem(EFI_STRING_ID title, Callback<std::vector<std::u16string>()> rows,
                              Callback<void(const ItemEvent&)> on_choice) {
  constexpr PopupLayout kLayout = {.top = 199, .height = 370};
  return PopupItem(kLayout, title)
      .Holding({
          OptionListItem(rows, {kOptionList, kLayout.Rest()}).OnValue(on_choice),
          LastButton(kLayout, STR_CANCEL, ClosePopup),
      });
}
