// The titles of the top-level pages, side by side. Left and right tell the owner to show another.
#pragma once

#include <vector>

#include "forms/text/control.h"

bool HasTab(const FORM_PAGE& page);

class TuiTabStrip : public TuiControl {
 public:
  TuiTabStrip();

  // Lists the top-level pages anew, and selects the one that the control's page is or lies under.
  EFI_STATUS Bind(const FORM_CONTROL& control) override;
  size_t MeasureHeight() override { return 1; }
  bool OnAction(const TUI_ACTION& action) override;

 private:
  struct Group {
    size_t first;
    size_t end;
  };

  void Draw() override;
  // A column at either end is for the marker of further tabs.
  size_t RoomForTabs() const { return Remaining(area_.width, kFrameSize); }
  std::u16string Label(size_t tab) const;
  // The tabs are split into groups that fit the strip. This is the selected tab's.
  Group FindShownGroup() const;

  std::vector<PageNumber> tabs_;
  size_t selected_ = 0;
  bool in_sub_page_ = false;
};
