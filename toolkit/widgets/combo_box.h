// The chosen option of an OPTION_LIST_SOURCE, with a list that drops down to choose another.
// Reports kActivate with the option's index, which comes back through BindData.
#pragma once

#include "toolkit/widgets/widget.h"

class CButtonControl;
class COptionListControl;

// Clear while a drop-down or a picker is open, which a timed refresh of the rows would disturb.
inline bool TimedRefreshFlag = true;

class CComboBoxControl : public CWidget {
 public:
  explicit CComboBoxControl(CView* parent);
  ~CComboBoxControl() override;

  CTextLabel* label() const { return label_; }
  COptionListControl* drop_down() const { return drop_down_; }
  bool IsOpen() const { return is_open_; }
  void OpenDropDown();
  void CloseDropDown();

  void ApplyAttributes(AttributeList attributes) override;
  void SetBoundValueSource(VALUE_SOURCE source) override;
  void BindData(BoundValue value) override;
  void SetState(CONTROL_STATE state) override;
  CView* GetContentView() override;
  void ApplyStateLook() override;

  void OnClick(const PointerInput& input) override;
  void OnPointerUpElsewhere(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override;
  void OnFocusOut() override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;
  void Notify(CONTROL_NOTIFY) override {}

 private:
  void ApplyAttribute(const ITEM_PROPERTY& property);
  void PlaceLabelAndButton();
  void ShowChoice();
  void ShowStatusDisplay(bool status);
  void FillDropDown();
  void PlaceDropDown();
  void Raise(CView* view);
  void OnDropButtonEvent();
  void OnDropDownEvent(const ItemEvent& event);

  CTextLabel* label_;
  CButtonControl* drop_button_;
  COptionListControl* drop_down_;
  std::vector<Weak<CView>> passed_views_;
  // From the markup of the option on show; they win over the style's colours.
  std::optional<gfx::Color> markup_text_color_;
  std::optional<gfx::Color> markup_fill_color_;
  bool is_open_ = false;
  bool is_status_display_ = false;
  bool allow_open_upward_ = true;
};
