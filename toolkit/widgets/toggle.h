// A switch whose left half is "on". A click on the other half, or the select key, reports kActivate
// with the wanted value, which comes back through BindData. Also reports kPointerEnter and
// kPointerLeave.
#pragma once

#include <string_view>

#include "toolkit/widgets/widget.h"

// The values of kToggleLabelMode.
enum class ToggleLabels { kNone = 0, kOnOff = 1, kPwmDc = 2 };

class CToggleControl : public CWidget {
 public:
  // The words on the two halves.
  struct SideNames {
    std::u16string_view on;
    std::u16string_view off;
  };

  explicit CToggleControl(CView* parent);

  bool IsOn() const { return is_on_; }

  void ApplyAttributes(AttributeList attributes) override;
  void BindData(BoundValue value) override;
  CView* GetContentView() override { return switch_view_; }
  void ApplyStateLook() override;
  void Activate() override;

  void OnClick(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override { return ActivateOnSelect(action); }
  void OnResizedWidth() override;
  void OnResizedHeight() override;

 protected:
  void PointerEntered(const PointerInput& input) override;
  void PointerLeft(const PointerInput& input) override;

 private:
  CTextLabel* AddLabel();
  // `on_off` is what label mode kOnOff shows.
  void NameSidesOnce(const SideNames& on_off);

  CView* switch_view_;
  CTextLabel* on_label_;
  CTextLabel* off_label_;
  PerLook<ImageSource> on_images_;
  PerLook<ImageSource> off_images_;
  ToggleLabels label_mode_ = ToggleLabels::kOnOff;
  bool is_on_ = false;
};
