// Children in rows that wrap, which the user reorders by dragging sideways. It reports nothing.
#pragma once

#include "toolkit/containers/container.h"

class CDragFlowLayout;

class CDragFlowContainer : public CContainer {
 public:
  explicit CDragFlowContainer(CView* parent);

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return flow_view_; }

  void OnPointerUp(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;
  void Notify(CONTROL_NOTIFY code) override;

 private:
  CView* flow_view_;
  CDragFlowLayout* layout_;
};
