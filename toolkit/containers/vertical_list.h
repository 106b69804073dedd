// A scrolling column of rows, in which the keys move the focus and keep it in sight.
#pragma once

#include "toolkit/containers/container.h"

class CScrollArea;
class CStackLayout;

class CVerticalListContainer : public CContainer {
 public:
  static constexpr RUNTIME_CLASS_RECORD kClass{u"CVerticalListContainer"};

  explicit CVerticalListContainer(CView* parent);

  // Scrolls to the end, as after adding a row, and leaves the focus where it is.
  void ShowLastRow();
  // Sets the content's Y at once: 0 shows the start.
  void ScrollTo(int y);
  // How far the content reaches above and below the viewport.
  int HiddenAbove() const;
  int HiddenBelow() const;

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return rows_; }

  bool OnKey(KEY_ACTION action) override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;
  void Notify(CONTROL_NOTIFY code) override;

 private:
  void SettleScrolling();
  void StepFocus(Direction direction);
  void ScrollToEnd(ScrollEdge edge);
  void FocusEnd(ScrollEdge edge);
  void TurnPage(Direction direction);
  void FocusFirstInSight();
  void ShowFocus();
  const CView* RowToShow(const CView* view) const;

  CScrollArea* scroll_area_;
  CView* rows_;
  CStackLayout* layout_;
};
