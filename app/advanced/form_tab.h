// The page in the tab area that shows one form: the way back, for a sub-form, and the rows.
#pragma once

#include <string>

#include "app/form_rows/rows.h"
#include "app/items/item_tree.h"

inline constexpr int kTabWidth = 837;
inline constexpr int kTabHeight = 504;

class FormTab : public ITEM_SOURCE {
 public:
  struct Owner {
    RowFocusCallback on_row_focus;
    Callback<void()> go_back;
    Callback<std::u16string()> path;
  };

  // The tab's node, without rows yet.
  static Ref<ITEM_NODE> Build(const FORM_PAGE& page, const Owner& owner);
  static FormTab& Of(const ITEM_NODE& tab) { return static_cast<FormTab&>(*tab.source); }

  FormTab(const FORM_PAGE& page, const Owner& owner) : page_(page), owner_(owner) {}

  const FORM_PAGE& page() const { return page_; }
  ITEM_NODE& row_list() const;

  // Makes the rows those of the form as it is now.
  void BindFormRows();
  // Only the tab that is shown has live widgets.
  void SetShown(bool shown);
  void RememberRow(RowKey row) { remembered_row_ = row; }
  // The remembered row, or else the first item that takes the focus. False when there is none.
  bool Focus() const;

  CONTROL_STATE State() override;
  bool Dormant() const override { return !shown_; }

 private:
  const FORM_PAGE& page_;
  Owner owner_;
  RowKey remembered_row_;
  bool shown_ = false;
};
