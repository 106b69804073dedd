// A row of the favourites list. Delete, or a click at its right end, reports kActivate with
// kRemove; F4, or a double click elsewhere, with kOpen.
#pragma once

#include "toolkit/widgets/face_control.h"

class CDeletableEntryControl : public CFaceControl {
 public:
  static constexpr uint64_t kRemove = 0;
  static constexpr uint64_t kOpen = 3;

  explicit CDeletableEntryControl(CView* parent);

  void ApplyAttributes(AttributeList attributes) override;
  void ApplyStateLook() override;
  void Activate() override;

  void OnClick(const PointerInput& input) override;
  void OnPointerAltPress(const PointerInput& input) override;
  void OnPointerEnter(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override;

 private:
  bool InDeleteZone(const PointerInput& input) const;
  bool OnDeleteIcon(const PointerInput& input) const;

  CView* delete_icon_;
  uint16_t delete_icon_id_ = 0;
  uint16_t hot_delete_icon_id_ = 0;
  bool pointer_on_delete_icon_ = false;
};
