#include "toolkit/view/element.h"

#include "toolkit/view/view.h"

namespace {

void Bubble(const CView* view, void (CView::*handler)(const PointerInput&),
            const PointerInput& input) {
  if (CView* parent = view->GetParent()) (parent->*handler)(input);
}

}  // namespace

CElement::CElement(CView* parent) : view_(parent->AppendChild()) {
  view_->owner_ = this;
  view_->appearance_.has_content = true;
}

void CElement::OnPointerDown(const PointerInput& input) {
  Bubble(view_, &CView::OnPointerDown, input);
}

void CElement::OnPointerUp(const PointerInput& input) { Bubble(view_, &CView::OnPointerUp, input); }

void CElement::OnPointerUpElsewhere(const PointerInput& input) {
  Bubble(view_, &CView::OnPointerUpElsewhere, input);
}

void CElement::OnClick(const PointerInput& input) { Bubble(view_, &CView::OnClick, input); }

void CElement::OnPointerAltPress(const PointerInput& input) {
  Bubble(view_, &CView::OnPointerAltPress, input);
}

void CElement::OnPointerEnter(const PointerInput& input) {
  Bubble(view_, &CView::OnPointerEnter, input);
}

void CElement::OnPointerLeave(const PointerInput& input) {
  Bubble(view_, &CView::OnPointerLeave, input);
}
