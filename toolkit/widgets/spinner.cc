#include "toolkit/widgets/spinner.h"

#include "generated/images.h"

namespace {

constexpr uint32_t kFirstFrameMs = 50;
constexpr uint32_t kFastFrameMs = 33;
constexpr uint32_t kMediumFrameMs = 62;
constexpr uint32_t kSlowFrameMs = 500;

// The frames' ids count down from the first.
struct FrameSet {
  uint16_t first_id;
  int count;
};
constexpr FrameSet kSixFrames = {IMG_FAN_FAST_0, 6};
constexpr FrameSet kTenFrames = {IMG_FAN_SLOW_0, 10};

uint32_t FrameTime(SpinnerSpeed speed) {
  if (speed == SpinnerSpeed::kSlow) return kSlowFrameMs;
  return speed == SpinnerSpeed::kMedium ? kMediumFrameMs : kFastFrameMs;
}

}  // namespace

CSpinnerControl::CSpinnerControl(CView* parent)
    : CControl(parent),
      animation_(GetView(), {.duration_ms = kFirstFrameMs, .repeat = true},
                 {.end = [this] { ShowFrame(frame_ + 1); }}) {}

void CSpinnerControl::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  ShowFrame(frame_);
}

void CSpinnerControl::SetSpeed(SpinnerSpeed speed) {
  animation_.timing().duration_ms = FrameTime(speed);
  if (speed == SpinnerSpeed::kSixFrames) ten_frames_ = false;
  if (speed == SpinnerSpeed::kTenFrames) ten_frames_ = true;
  ShowFrame(frame_);
}

void CSpinnerControl::SetRunning(bool run) {
  if (run) {
    animation_.StartAnimation();
  } else {
    animation_.Stop();
  }
}

void CSpinnerControl::SetStillImageId(uint16_t id) {
  still_image_id_ = id;
  ShowFrame(frame_);
}

uint16_t CSpinnerControl::ShownImageId() const {
  if (still_image_id_ != 0) return still_image_id_;
  return static_cast<uint16_t>((ten_frames_ ? kTenFrames : kSixFrames).first_id - frame_);
}

void CSpinnerControl::ShowFrame(int frame) {
  frame_ = frame < (ten_frames_ ? kTenFrames : kSixFrames).count ? frame : 0;
  ImageSource{.package = style().images.normal.package, .id = ShownImageId()}.ShowIn(GetView());
}
