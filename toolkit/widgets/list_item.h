// A row of an option list, and the same row as a control of its own.
#pragma once

#include "toolkit/widgets/text.h"

// Takes a row's click, with the row's index, to its list.
using CClickForwarder = Callback<void(size_t row)>;

class CListItemControl : public CTextControl {
 public:
  // The row is as wide as its parent.
  explicit CListItemControl(CView* parent);

  void SetClickForwarder(CClickForwarder forwarder, size_t index);
  // The focused look, for a row whose list holds the focus in its stead.
  void SetHighlighted(bool highlighted);

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return nullptr; }
  void Activate() override;

  void OnClick(const PointerInput& input) override;

 private:
  CClickForwarder click_forwarder_;
  size_t index_ = 0;
};

// Takes the focus itself and reports kActivate.
class CClickableItemControl : public CListItemControl {
 public:
  explicit CClickableItemControl(CView* parent) : CListItemControl(parent) {}

  void Activate() override { ReportIfFocusable(ITEM_EVENT_KIND::kActivate); }
  bool OnKey(KEY_ACTION action) override;
};
