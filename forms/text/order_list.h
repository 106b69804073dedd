// An ORDERED_LIST question, one entry to a row. In its popup, plus and minus or the pointer move
// the highlighted entry. The choices are kept in the order that is shown.
#pragma once

#include "forms/text/choice_box.h"

class TuiOrderList : public TuiChoiceBox {
 public:
  size_t MeasureHeight() override;

 private:
  void Draw() override;
  bool HandleChoiceKey(const TUI_ACTION& action) override;
  bool HandleListAction(const TUI_ACTION& action) override;

  size_t EntryWidth() const;
  void SyncOrderFromCache();
  // Plus or minus, when the pointer drags the highlighted entry off its row.
  KEY_ACTION FollowDrag(const TUI_ACTION& action);
  void MoveOrderListEntry(bool up);
  void CommitOrder();

  bool dragging_ = false;
};
