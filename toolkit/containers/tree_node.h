// A node of a tree in a vertical list: a header with an expander, a text and an icon that shows
// under the pointer, above the indented child nodes. Reports kActivate with 0 for Enter and for a
// click on that icon, and kRowFocus with kFocusGained. NotifyTree with kExpand or kCollapse opens
// or closes a whole tree.
#pragma once

#include "toolkit/containers/container.h"

class CTreeNodeLayout;

class CTreeNodeContainer : public CContainer {
 public:
  static constexpr RUNTIME_CLASS_RECORD kClass{u"CTreeNodeContainer"};
  static constexpr uint64_t kFocusGained = 3;

  explicit CTreeNodeContainer(CView* parent);

  bool IsExpanded() const { return expanded_; }
  void SetExpanded(bool expanded);

  void ApplyAttributes(AttributeList attributes) override;
  void BindData(BoundValue value) override;
  // Collapses the node. A node that is not enabled is not shown.
  void SetState(CONTROL_STATE state) override;
  CView* GetContentView() override { return child_area_; }
  void Activate() override;

  gfx::IRect GetPaintArea() const override;
  void Paint(gfx::Canvas& canvas) override;
  void OnClick(const PointerInput& input) override;
  void OnPointerEnter(const PointerInput& input) override;
  void OnPointerLeave(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;
  void Notify(CONTROL_NOTIFY code) override;

 private:
  void ApplyAttribute(const ITEM_PROPERTY& property);
  void UpdateVisibility();
  void FitToContent();
  gfx::IRect HeaderRect() const;
  const gfx::Bitmap* Icon(uint16_t id) const;

  CTreeNodeContainer* ParentNode() const;
  CTreeNodeContainer* NextNode() const;
  CTreeNodeContainer* PreviousNode() const;
  CTreeNodeContainer* NeighborNode(Direction direction) const;
  void StepFocus(Direction direction);
  void TurnPage(Direction direction);
  void ScrollHeaderIntoSight();
  void ExpandWithTree(bool expanded);

  CView* child_area_;
  CTextLabel* label_;
  CTreeNodeLayout* layout_;
  uint16_t collapsed_icon_id_ = 0;
  uint16_t expanded_icon_id_ = 0;
  uint16_t hover_icon_id_ = 0;
  uint16_t hot_hover_icon_id_ = 0;
  bool has_expander_ = false;
  bool expanded_ = false;
  bool pointer_on_icon_ = false;
};
