// The list selection of the POST services.

#include <algorithm>

#include "core/hii_strings.h"
#include "core/screen/console_strings.h"
#include "engine/post/popup_backdrop.h"
#include "engine/post/text_popups.h"
#include "forms/text/list_popup.h"

namespace {

using Kind = LIST_POPUP_ITEM::Kind;

// Runs a popup over the caller's own items, which their callbacks may change while it is open.
class ListSelection {
 public:
  ListSelection(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
                std::span<LIST_POPUP_ITEM> items)
      : package_(package), title_(title), help_(help), items_(items) {}

  EFI_STATUS Run(uint16_t& index) {
    RebindListItems();
    const bool starts_there = popup_.Select(index) && popup_.selected() == index;
    if (!starts_there && !popup_.Select(0)) return EFI_UNSUPPORTED;

    TuiActionSource source;
    while (true) {
      const KEY_RECORD key = popup_.RunUntilKey(source).key;
      index = static_cast<uint16_t>(popup_.selected());
      if (IsExitKey(key)) return EFI_ABORTED;
      if (!popup_.finished()) continue;
      if (!popup_.choice()) return EFI_ABORTED;

      const auto chosen = static_cast<uint16_t>(*popup_.choice());
      if (items_[chosen].callback == nullptr) {
        index = chosen;
        return EFI_SUCCESS;
      }
      RunCallback(chosen);
      // An item that a callback has made a hidden one without a callback closes the list.
      if (IsHidden(items_[index]) && items_[index].callback == nullptr) return EFI_SUCCESS;
    }
  }

 private:
  static bool IsHidden(const LIST_POPUP_ITEM& item) {
    return item.kind == Kind::kHidden || item.kind == Kind::kHiddenExitKey;
  }

  void RebindListItems() {
    std::vector<TuiListPopup::Item> copies;
    for (LIST_POPUP_ITEM& item : items_) {
      if (!IsHidden(item) && item.text == LIST_POPUP_ITEM::kHiddenText) item.kind = Kind::kHidden;
      copies.push_back({.text = GetConsoleString(package_, item.text),
                        .kind = item.kind,
                        .separator = item.text == LIST_POPUP_ITEM::kSeparatorText,
                        .hot_key = item.hot_key});
    }
    popup_.BindList(GetConsoleString(package_, title_), std::move(copies),
                    GetConsoleString(package_, help_));
  }

  bool IsExitKey(const KEY_RECORD& key) const {
    return !key.IsEmpty() && std::ranges::any_of(items_, [&](const LIST_POPUP_ITEM& item) {
      return item.kind == Kind::kHiddenExitKey && KeyMatches(key, item.hot_key);
    });
  }

  // The callback may move the selection by changing the index that it is given.
  void RunCallback(uint16_t chosen) {
    const size_t highlighted = popup_.selected();
    const LIST_POPUP_ITEM item = items_[chosen];
    uint16_t index = chosen;
    item.callback(item.data, &popup_, &index, item.data);
    RebindListItems();
    popup_.Select(chosen == highlighted ? index : highlighted);
  }

  EFI_HII_HANDLE package_;
  const EFI_STRING_ID title_;
  const EFI_STRING_ID help_;
  const std::span<LIST_POPUP_ITEM> items_;
  TuiListPopup popup_;
};

}  // namespace

EFI_STATUS PopupSelectList(EFI_HII_HANDLE package, EFI_STRING_ID title, EFI_STRING_ID help,
                           LIST_POPUP_ITEM* items, uint16_t count, uint16_t* selected) {
  if (items == nullptr || selected == nullptr) return EFI_INVALID_PARAMETER;
  CloseTimedInfoBox();
  const PopupBackdrop backdrop;
  return ListSelection(package ? package : kEnginePackage, title, help, {items, count})
      .Run(*selected);
}
