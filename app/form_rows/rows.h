// The rows that show a form's statements, wherever they appear: on their own form, among the
// favourites or in the results of a search. A row is a panel with the prompt and, for a question
// with a value, the widget that edits it.
#pragma once

#include <vector>

#include "app/items/item_tree.h"
#include "forms/row_controls.h"

inline constexpr int kRowWidth = 800;

// Hears that a row has taken the focus, or with null that it has lost it.
using RowFocusCallback = Callback<void(const RowControl* row)>;

Ref<ITEM_NODE> BuildControlGroup(RowControl row, RowFocusCallback on_focus = {});

// Makes the children of the vertical list `list` the rows for `rows`. Rows that fit are kept, with
// their widgets and the focus. Follow with UpdateItems.
void BindControlRows(ITEM_NODE& list, std::vector<RowControl> rows, RowFocusCallback on_focus = {});

// Names a statement, or one entry of a list template.
struct RowKey {
  static RowKey Of(const FORM_CONTROL& control) {
    return {control.page, control.ordinal, control.sub_key};
  }
  bool operator==(const RowKey&) const = default;

  PageNumber page = kNoPage;
  uint16_t ordinal = 0;
  uint16_t sub_key = 0;
};
// The row of the list for that statement, or null.
ITEM_NODE* FindControlRow(const ITEM_NODE& list, RowKey key);
const RowControl& GetRowControl(const ITEM_NODE& row);

// Once a second: counts down the rows that refresh themselves and reloads those that are due.
void RefreshTimedControls(ITEM_NODE& list);
