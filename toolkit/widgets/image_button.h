// An image with the bound text as a legend on it, centred unless kLegendX or kLegendY places it.
#pragma once

#include "toolkit/widgets/image.h"

class CImageButtonControl : public CImageControl {
 public:
  explicit CImageButtonControl(CView* parent);

  CTextLabel* label() const { return legend_; }

  void ApplyAttributes(AttributeList attributes) override;
  void BindData(BoundValue value) override;

 private:
  static constexpr int kUnplaced = -1;

  void PlaceLegend();

  CTextLabel* legend_;
  int legend_x_ = kUnplaced;
  int legend_y_ = kUnplaced;
};
