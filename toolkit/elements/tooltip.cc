/*
 * Pads a label with a box whose width sets the label's, while the label's fitted height in turn
 * sets the box's.
 */
#include "toolkit/elements/tooltip.h"

#include "toolkit/elements/text_label.h"
#include "toolkit/screen.h"

namespace {

constexpr int kPadding = 3;
constexpr int kFontSize = 12;
constexpr int kInitialTextWidth = 300;

}  // namespace

CTooltip::CTooltip(CView* parent) : CElement(parent), label_(GetView()->Add<CTextLabel>()) {
  label_->EditStyle().font_size = ScaleY(kFontSize);
  CView* text = label_->GetView();
  text->SetForegroundColor(gfx::kBlack);
  text->SetFitHeight(true);
  text->SetPosition(kPadding, kPadding);

  CView* box = GetView();
  box->SetVisible(false);
  box->SetBackgroundColor(gfx::kWhite);
  box->SetWidth(kInitialTextWidth + 2 * kPadding);
}

void CTooltip::SetText(std::u16string_view text) {
  label_->SetText(text);
  // Read only after the label has its text, as that changes its height: 40 pixels of text give a
  // box of 46.
  GetView()->SetHeight(label_->GetView()->GetHeight() + 2 * kPadding);
}

void CTooltip::OnResizedWidth() {
  label_->GetView()->SetWidth(GetView()->GetWidth() - 2 * kPadding);
}
