// An image that changes to another in a short transition. Reports kActivate for a click.
#pragma once

#include "toolkit/widgets/widget.h"

class CAnimatedImageControl : public CWidget {
 public:
  enum class Transition {
    kSlide,   // The new image slides in from the right while the old one fades.
    kReveal,  // The new image widens from the left.
  };

  explicit CAnimatedImageControl(CView* parent);

  // Shows an image at once.
  void SetImageId(uint16_t id);
  // Plays the change from `old_id` to the present image. A running one is completed first.
  void Start(uint16_t old_id, Transition transition);
  bool IsAnimating() const { return animation_.running(); }

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return GetView(); }
  void ApplyStateLook() override;

  void OnClick(const PointerInput& input) override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;

 private:
  void Step(double progress);
  void End();

  CView* new_view_;
  CView* old_view_;
  CAnimation animation_;
  Transition transition_ = Transition::kSlide;
};
