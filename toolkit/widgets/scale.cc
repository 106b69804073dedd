#include "toolkit/widgets/scale.h"

#include "graphics/canvas.h"
#include "graphics/text.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/text/fonts.h"

namespace {

struct Tick {
  int every_degrees;
  float length;
  float width;
  gfx::Color color;
};
constexpr Tick kMajorTick = {30, 8, 3, 0xFFD06515};
constexpr Tick kMinorTick = {6, 5, 2, 0xFF404040};

constexpr int kRangeMax = 900;
constexpr int kFullTurn = 360;
constexpr int kAngleOrigin = 90;  // Angles count from the right; ticks and needles point upwards.
constexpr float kRingMargin = 0.1f;  // Of the height.
constexpr float kNumberDistance = 20;
constexpr float kNumberSize = 10;
constexpr int kValuePlacePercent = 57;

}  // namespace

CScaleControl::CScaleControl(CView* parent)
    : CControl(parent),
      needle_view_(ContentView()->AddView()),
      overlay_view_(ContentView()->AddView()),
      value_label_(ContentView()->Add<CTextLabel>()) {
  value_label_->EditStyle().h_align = Align::kCenter;
  value_label_->EditStyle().multiple_lines = false;
  value_label_->GetView()->SetFitBoth(true);
  value_label_->SetText(u"0");
}

void CScaleControl::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    using enum CONTROL_ATTRIBUTE;
    const ImageSource image = {.file = property.guid()};
    if (property.id() == kDialFile) image.ShowIn(GetView());
    if (property.id() == kNeedleFile) image.ShowIn(needle_view_);
    if (property.id() == kNeedleOverlayFile) image.ShowIn(overlay_view_);
    if (property.id() == kStartAngle) start_angle_ = property.number();
    if (property.id() == kEndAngle) end_angle_ = property.number();
  }
  value_label_->GetView()->SetForegroundColor(style().text_colors.normal);
  GetView()->Invalidate();
}

void CScaleControl::BindData(BoundValue value) {
  const bool has_number = value.has_value() && IsIntegerType(ValueType());
  const uint64_t number = has_number ? ReadBoundValue(value.number(), ValueType()) : 0;
  CControl::BindData(std::move(value));

  const int along = (end_angle_ - start_angle_) * static_cast<uint16_t>(number) / kRangeMax;
  for (CView* needle : {needle_view_, overlay_view_}) {
    needle->SetRotation(kAngleOrigin + start_angle_ + along);
  }
  const auto* range = ValueSource<NUMERIC_RANGE_SOURCE>();
  value_label_->SetText(IntegerToText(number, range ? range->format : NumberFormat::kSigned));
}

void CScaleControl::Paint(gfx::Canvas& canvas) {
  CControl::Paint(canvas);
  const int arc = std::min(end_angle_ - start_angle_, kFullTurn);
  for (int along = 0; along <= arc; along += kMinorTick.every_degrees) PaintTick(canvas, along);
}

void CScaleControl::PaintTick(gfx::Canvas& canvas, int degrees_along) const {
  const gfx::Point center(GetView()->GetWidth() / 2, GetView()->GetHeight() / 2);
  const gfx::ScopedSave save(canvas);
  canvas.Rotate(static_cast<float>(kAngleOrigin + start_angle_ + degrees_along), center);

  const bool major = degrees_along % kMajorTick.every_degrees == 0;
  const Tick& tick = major ? kMajorTick : kMinorTick;
  const gfx::Color color = major && style().accent_color != 0 ? style().accent_color : tick.color;
  const float top = kRingMargin * static_cast<float>(GetView()->GetHeight());
  canvas.DrawLine({center.x, top}, {center.x, top + tick.length},
                  {.color = color, .stroke_width = tick.width});
  // After a full turn the last number would be printed over the first.
  if (!major || degrees_along == kFullTurn) return;

  const int value =
      degrees_along == 0 ? 0 : kRangeMax * degrees_along / (end_angle_ - start_angle_);
  const std::u16string number = IntegerToText(static_cast<uint64_t>(value), NumberFormat::kSigned);
  const gfx::Paint paint = {
      .color = style().text_colors.normal, .typeface = FindUiTypeface(), .text_size = kNumberSize};
  const float left = center.x - static_cast<float>(gfx::MeasureTextWidth(number, paint)) / 2;
  canvas.DrawText(number, {left, top + tick.length + kNumberDistance}, paint);
}

void CScaleControl::OnResizedWidth() {
  CControl::OnResizedWidth();
  const int width = ContentView()->GetWidth();
  for (CView* needle : {needle_view_, overlay_view_}) {
    needle->SetWidth(width);
    needle->SetPivotX(width / 2);
  }
  value_label_->GetView()->SetX(width * kValuePlacePercent / 100);
}

void CScaleControl::OnResizedHeight() {
  CControl::OnResizedHeight();
  const int height = ContentView()->GetHeight();
  for (CView* needle : {needle_view_, overlay_view_}) {
    needle->SetHeight(height);
    needle->SetPivotY(height / 2);
  }
  value_label_->GetView()->SetY(height * kValuePlacePercent / 100);
}
