#include "toolkit/widgets/image.h"

CImageControl::CImageControl(CView* parent)
    : CWidget(parent),
      image_view_(ContentView()->AddView()),
      hover_view_(ContentView()->AddView()) {}

void CImageControl::ApplyAttributes(AttributeList attributes) {
  CWidget::ApplyAttributes(attributes);
  GetView()->SetShowImage(false);  // The inner views show the images.
  image_view_->SetBackgroundColor(style().background_colors.normal);
  ApplyStateLook();
}

// A look without an image of its own changes nothing.
void CImageControl::SelectImage() {
  const PerLook<ImageSource>& images = style().images;
  if (GetState() == CONTROL_STATE::kDisabled) {
    images.disabled.ShowIn(image_view_);
  } else if (PointerOver()) {
    images.hover.ShowIn(hover_view_);
  } else {
    images.normal.ShowIn(image_view_);
  }
}

void CImageControl::OnResizedWidth() {
  CWidget::OnResizedWidth();
  for (CView* view : {image_view_, hover_view_}) view->SetWidth(ContentView()->GetWidth());
}

void CImageControl::OnResizedHeight() {
  CWidget::OnResizedHeight();
  for (CView* view : {image_view_, hover_view_}) view->SetHeight(ContentView()->GetHeight());
}
