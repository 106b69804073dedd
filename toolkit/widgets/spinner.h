// A turning fan: a cycle of six or ten images, or a still one.
#pragma once

#include "toolkit/control/control.h"

enum class SpinnerSpeed {
  kSixFrames = 0,  // A frame every 33 ms, like the next three.
  kTenFrames = 1,
  kFast = 2,  // These keep the number of frames.
  kSlow = 4,
  kMedium = 5,
};

class CSpinnerControl : public CControl {
 public:
  explicit CSpinnerControl(CView* parent);

  void SetSpeed(SpinnerSpeed speed);
  // A spinner goes on from the frame at which it stopped.
  void SetRunning(bool run);
  bool IsRunning() const { return animation_.running(); }
  // Shown in place of the frames; 0 for none.
  void SetStillImageId(uint16_t id);
  uint16_t ShownImageId() const;

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return GetView(); }

 private:
  void ShowFrame(int frame);

  CAnimation animation_;
  uint16_t still_image_id_ = 0;
  int frame_ = 0;
  bool ten_frames_ = false;
};
