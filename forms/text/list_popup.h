// A popup with a list and a selection bar: the choices of a control, or a caller's own items.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/text/popup_window.h"
#include "platform/protocols/post_services.h"

class TuiListPopup : public TuiPopupWindow {
 public:
  struct Item {
    bool IsHidden() const { return kind > LIST_POPUP_ITEM::Kind::kDisabled; }
    bool IsSelectable() const { return kind == LIST_POPUP_ITEM::Kind::kNormal && !separator; }

    std::u16string text;
    LIST_POPUP_ITEM::Kind kind = LIST_POPUP_ITEM::Kind::kNormal;
    bool separator = false;
    POPUP_KEY hot_key = {};
  };

  // The screen is put back when the popup ends.
  TuiListPopup();

  // The choices of a control, in a plain box.
  void BindChoices(std::u16string_view title, std::vector<Item> items);
  // A caller's items, between a title band and a footer. Hidden items keep their index.
  void BindList(std::u16string title, std::vector<Item> items, std::u16string_view footer);

  // Goes on to the next item that can be selected, if this one cannot. False when none can.
  bool Select(size_t index);
  size_t selected() const { return selected_; }
  void SwapItems(size_t a, size_t b) { std::swap(items_[a], items_[b]); }
  // The screen row of an item that is in view.
  size_t RowOf(size_t index) const { return area_.row + 1 + LineOf(index) - first_line_; }

  void Paint() override;
  bool OnAction(const TUI_ACTION& action) override;

  // Select, a hot key or escape has ended the list.
  bool finished() const { return finished_; }
  // The item that it ended with; nothing after escape.
  std::optional<size_t> choice() const { return choice_; }

 private:
  void FinishListLayout(std::vector<Item> items, size_t least_width);
  // The line of an item is the number of shown items before it.
  size_t LineOf(size_t index) const;
  size_t VisibleLines() const { return Remaining(area_.height, kFrameSize); }
  bool HasScrollBar() const { return LineOf(items_.size()) > VisibleLines(); }
  void DrawItem(size_t index) const;
  void MoveUp();
  void TakeHotKey(const KEY_RECORD& key);
  void Finish(std::optional<size_t> choice);

  std::vector<Item> items_;
  bool explicit_items_ = false;
  size_t selected_ = 0;
  size_t first_line_ = 0;
  bool finished_ = false;
  std::optional<size_t> choice_;
};
