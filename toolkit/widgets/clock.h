// The real-time clock's date, weekday and time, with a small button that shows the icon attributes.
// Reports kActivate.
#pragma once

#include "toolkit/loop/interval_timer.h"
#include "toolkit/widgets/widget.h"

class CButtonControl;

class CClockControl : public CWidget {
 public:
  explicit CClockControl(CView* parent);

  // Runs at every tick of the timers. The texts stay as they are when the clock cannot be read.
  void Refresh();

  void ApplyAttributes(AttributeList attributes) override;
  void SetState(CONTROL_STATE state) override;
  CView* GetContentView() override;
  void ApplyStateLook() override;
  void Activate() override { ReportIfFocusable(ITEM_EVENT_KIND::kActivate); }

  void OnClick(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override { return ActivateOnSelect(action); }
  void OnResizedHeight() override;

 protected:
  void PointerEntered(const PointerInput& input) override;
  void PointerLeft(const PointerInput& input) override;

 private:
  CTextLabel* AddLabel(int font_size, int width, int height);

  CButtonControl* edit_button_;
  CTextLabel* date_label_;
  CTextLabel* time_label_;
  CTextLabel* weekday_label_;
  IntervalTimer refresh_timer_;
};
