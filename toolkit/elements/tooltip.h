// The screen's one tooltip: a white box with a text. Its user places and shows it through its view.
#pragma once

#include <string_view>

#include "toolkit/view/element.h"

class CTextLabel;

class CTooltip : public CElement {
 public:
  explicit CTooltip(CView* parent);

  // Breaks the text within the present width, and makes the box as high as it needs.
  void SetText(std::u16string_view text);

  void OnResizedWidth() override;

 private:
  CTextLabel* label_;
};
