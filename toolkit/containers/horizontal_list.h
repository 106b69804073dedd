// A scrolling row, such as the menu tabs. Left and right go round it, unless kNoWrap is set; with
// kActivateOnMove they also select the child they come to.
#pragma once

#include "toolkit/containers/container.h"

class CScrollArea;
class CStackLayout;

class CHorizontalListContainer : public CContainer {
 public:
  static constexpr RUNTIME_CLASS_RECORD kClass{u"CHorizontalListContainer"};

  explicit CHorizontalListContainer(CView* parent);

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return row_view_; }

  bool OnKey(KEY_ACTION action) override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;
  void Notify(CONTROL_NOTIFY code) override;

 private:
  bool StepFocus(Direction direction);
  bool FocusInSight(CView* view);

  CScrollArea* scroll_area_;
  CView* row_view_;
  CStackLayout* layout_;
  bool activate_on_move_ = false;
  bool no_wrap_ = false;
};
