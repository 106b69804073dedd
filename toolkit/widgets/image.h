// An image, with a second one that is laid over it once the pointer has come.
#pragma once

#include "toolkit/widgets/widget.h"

class CImageControl : public CWidget {
 public:
  explicit CImageControl(CView* parent);

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return image_view_; }
  void ApplyStateLook() override { SelectImage(); }

  void OnResizedWidth() override;
  void OnResizedHeight() override;

 protected:
  CView* image_view() const { return image_view_; }
  CView* hover_view() const { return hover_view_; }

 private:
  void SelectImage();

  CView* image_view_;
  CView* hover_view_;
};
