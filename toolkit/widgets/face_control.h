// What buttons and deletable entries have in common: a legend on a face that carries the look's
// image, with an icon beside or above it.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/widgets/widget.h"

// The values of kIconLayout.
enum class IconLayout { kNone = 0, kLeft = 1, kRight = 2, kAbove = 3 };

class CFaceControl : public CWidget {
 public:
  CTextLabel* label() const { return label_; }
  // Shows a legend. With kFaceFitBoth the control takes the width that legend and icon need.
  void SetText(std::u16string_view text);

  void ApplyAttributes(AttributeList attributes) override;
  void BindData(BoundValue value) override;
  CView* GetContentView() override { return face_view_; }
  void RefreshSelected() override;

  void OnResizedWidth() override;
  void OnResizedHeight() override;

 protected:
  explicit CFaceControl(CView* parent);

  CView* face() const { return face_view_; }
  // Selected, and neither focused, disabled nor under the pointer.
  bool IsMerelySelected() const { return Selected() && GetShownLook() == Look::kNormal; }
  // Shows face, legend and icon in the present look. A merely selected control gets a faint form of
  // the focused look, with its legend in `selected_text_color`.
  void ShowLook(gfx::Color selected_text_color);

  void PointerEntered(const PointerInput& input) override;
  void PointerLeft(const PointerInput& input) override;

 private:
  void ApplyAttribute(const ITEM_PROPERTY& property);
  bool HasIcon() const;
  void SetContentWidth(int width);
  void LayOutLegend(std::u16string_view text);
  void LayOutBesideIcon(std::u16string_view text);
  void LayOutBelowIcon(std::u16string_view text);
  void ShowFace(Look look);

  CView* face_view_;
  CView* icon_view_;
  CTextLabel* label_;
  IconLayout layout_mode_ = IconLayout::kNone;
  bool face_fits_legend_ = false;
  int button_width_ = 200;  // The room that a fitting face offers its legend.
  gfx::Color label_background_ = gfx::kTransparent;
  gfx::Color label_focus_background_ = gfx::kTransparent;
};
