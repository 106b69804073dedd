#include "app/dialogs/list_popup.h"

#include <algorithm>
#include <span>

#include "app/dialogs/confirm_box.h"
#include "app/items/navigation.h"
#include "app/kit/popup.h"
#include "core/hii_strings.h"
#include "generated/strings.h"

namespace {

constexpr PopupLayout kLayout = {.top = 144, .height = 480};

bool IsOffered(const LIST_POPUP_ITEM& item) {
  return item.kind != LIST_POPUP_ITEM::Kind::kHidden &&
         item.kind != LIST_POPUP_ITEM::Kind::kHiddenExitKey;
}

// A row is chosen by a click or by Enter; both buttons only close the popup.
Ref<ITEM_NODE> BuildListPopup(std::u16string_view title, std::u16string_view help,
                              const std::vector<std::u16string>& entries,
                              std::optional<size_t>& chosen) {
  const int help_height = help.empty() ? 0 : 64;
  return PopupItem(kLayout, title)
      .Holding({
          TextItem(help, {kParagraph, TextColor(theme::kSoftText), kLayout.Line(0, help_height)}),
          OptionListItem([&entries] { return entries; },
                         {kOptionList, kLayout.Rest(help_height), Set(Attr::kReportOutsideRelease)})
              .OnValue([&chosen](const ItemEvent& event) {
                chosen = event.number;
                ClosePopup();
              }),
          FirstButton(kLayout, STR_OK, ClosePopup),
          LastButton(kLayout, STR_CANCEL, ClosePopup),
      });
}

}  // namespace

std::optional<size_t> RunListPopupModal(std::u16string_view title, std::u16string_view help,
                                        const std::vector<std::u16string>& entries) {
  std::optional<size_t> chosen;
  RunModalPopup(*BuildListPopup(title, help, entries, chosen));
  return chosen && *chosen < entries.size() ? chosen : std::nullopt;
}

EFI_STATUS RunListPopup(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
                        LIST_POPUP_ITEM* items, uint16_t count, uint16_t* selected) {
  if (items == nullptr || selected == nullptr) return EFI_INVALID_PARAMETER;
  if (package == nullptr) package = EngineHiiHandle;
  const std::span<LIST_POPUP_ITEM> all(items, count);

  std::vector<EFI_STRING_ID> offered;
  std::vector<std::u16string> entries;
  for (LIST_POPUP_ITEM& item : all) {
    if (IsOffered(item) && item.text == LIST_POPUP_ITEM::kHiddenText) {
      item.kind = LIST_POPUP_ITEM::Kind::kHidden;
    }
    if (!IsOffered(item)) continue;
    offered.push_back(item.text);
    entries.push_back(GetHiiString(package, item.text));
  }
  *selected = 0;
  if (offered.empty()) {
    ShowNotice(STR_ERROR, STR_NO_VALID_FILE);
    return EFI_UNSUPPORTED;
  }

  const std::optional<size_t> row = RunListPopupModal(
      title != kInvalidString ? GetHiiString(package, title) : GetHiiString(STR_SELECT_FILE_SYSTEM),
      GetHiiString(package, help), entries);
  const auto item = std::ranges::find(all, offered[row.value_or(0)], &LIST_POPUP_ITEM::text);
  *selected = static_cast<uint16_t>(item - all.begin());
  return row ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
