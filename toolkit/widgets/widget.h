// The base of the controls whose look follows their state, the focus and the pointer.
#pragma once

#include "toolkit/control/control.h"

class CWidget : public CControl {
 public:
  // Each of these ends with ApplyStateLook. Only an enabled widget notices the pointer's arrival.
  void SetState(CONTROL_STATE state) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnPointerEnter(const PointerInput& input) override;
  void OnPointerLeave(const PointerInput& input) override;

 protected:
  explicit CWidget(CView* parent) : CControl(parent) {}

  // Once for each arrival and departure, when the look has changed.
  virtual void PointerEntered(const PointerInput&) {}
  virtual void PointerLeft(const PointerInput&) {}

  // For widgets that a page can show as disabled while they are not.
  Look GetShownLook() const { return ShowDisabled() ? Look::kDisabled : GetLook(); }
  // The select key activates an enabled widget; other keys are CControl's.
  bool ActivateOnSelect(KEY_ACTION action);
  // Reports to the item, if the view is focusable.
  void ReportIfFocusable(ITEM_EVENT_KIND kind, std::optional<uint64_t> number = std::nullopt);

  // For an image that has no disabled form of its own.
  void DimIfDisabled(CView* view) const;
  // A colour of 0 leaves the present one.
  static void ShowTextColor(CTextLabel* label, gfx::Color color);
  // Likewise, except that the normal look also brings back a background of 0.
  void ShowBackground(Look look);
};

// The numbers that go with kFocusIn, kFocusOut, kPointerEnter and kPointerLeave.
inline constexpr uint64_t kFocusInValue = 1;
inline constexpr uint64_t kFocusOutValue = 0;
inline constexpr uint64_t kPointerEnterValue = 0;
inline constexpr uint64_t kPointerLeaveValue = 1;
