// A scrolling row or column whose children the user reorders by dragging. After each drop it
// reports kActivate with the view ids of all its children, hidden ones too, in their new order.
#pragma once

#include "toolkit/containers/container.h"

class CDragListLayout;
class CScrollArea;

class CDragListContainer : public CContainer {
 public:
  explicit CDragListContainer(CView* parent);

  // Lays the children out and scrolls to the start.
  void ResetPosition();

  void ApplyAttributes(AttributeList attributes) override;
  // Gives the children these ids, one each. Children that have them already, in whatever order,
  // keep theirs, so binding again after a drag mixes nothing up.
  void BindData(BoundValue value) override;
  CView* GetContentView() override { return list_view_; }

  void OnPointerUp(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override;
  void OnResizedWidth() override { SizeViews(); }
  void OnResizedHeight() override { SizeViews(); }
  void Notify(CONTROL_NOTIFY code) override;

 private:
  Orientation axis() const { return style().orientation.value_or(Orientation::kHorizontal); }
  std::vector<uint16_t> OrderIds() const;
  void SizeViews();
  bool FocusInSight(CView* view);

  CScrollArea* scroll_area_;
  CView* list_view_;
  CDragListLayout* layout_;
};
