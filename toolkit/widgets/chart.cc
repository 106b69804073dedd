#include "toolkit/widgets/chart.h"

#include <algorithm>

#include "generated/images.h"
#include "graphics/canvas.h"
#include "toolkit/images/image_cache.h"

namespace {

constexpr gfx::Color kSampleLineColor = 0x77FFFFFF;
constexpr float kCurveWidth = 2;

}  // namespace

void CChartControl::SetCurves(const ChartCurves& curves) {
  curves_ = curves;
  GetView()->Invalidate();
}

void CChartControl::AddSample(uint16_t sample) {
  if (samples_.empty()) return;
  samples_.erase(samples_.begin());
  samples_.push_back(sample);
  GetView()->Invalidate();
}

void CChartControl::StartTimer(int ticks) {
  timer_.Start(GetView(), ticks, [this] { Report({.kind = ITEM_EVENT_KIND::kTimer}); });
}

void CChartControl::ApplyAttributes(AttributeList attributes) {
  CControl::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    using enum CONTROL_ATTRIBUTE;
    if (const auto* setup = property.record<ChartSetup>()) setup_ = *setup;
    if (const auto* curves = property.record<ChartCurves>()) curves_ = *curves;
    if (property.id() == kCurveOffsetX) offset_x_ = property.number();
    if (property.id() == kCurveOffsetY) offset_y_ = property.number();
    if (property.id() == kCurveColor) curve_color_ = property.color();
  }
  samples_.resize(static_cast<size_t>(std::max(GetView()->GetWidth(), 0)));
  style().images.normal.ShowIn(GetView());
  GetView()->Invalidate();
}

void CChartControl::Paint(gfx::Canvas& canvas) {
  CControl::Paint(canvas);
  if (setup_.shows_curve) {
    PaintCurve(canvas);
  } else {
    PaintSamples(canvas);
  }
}

// Up the left edge, through the five points, and level on to the right edge.
void CChartControl::PaintCurve(gfx::Canvas& canvas) const {
  if (curves_.mode >= ChartCurves::kModes) return;
  ChartCurves::Curve curve = curves_.by_mode[curves_.mode];
  if (curves_.mode == ChartCurves::kManualMode) curve.y[0] = curve.y[1];

  std::vector<gfx::Point> points = {{offset_x_, GetView()->GetHeight() - offset_y_},
                                    {offset_x_, curve.y.front() + offset_y_}};
  for (size_t i = 0; i < ChartCurves::kPoints; ++i) {
    points.emplace_back(curve.x[i] + offset_x_, curve.y[i] + offset_y_);
  }
  points.emplace_back(GetView()->GetWidth() - offset_x_, curve.y.back() + offset_y_);
  canvas.DrawPolyline(points, {.color = curve_color_, .stroke_width = kCurveWidth});
}

void CChartControl::PaintSamples(gfx::Canvas& canvas) const {
  if (setup_.sample_maximum == 0 || samples_.empty()) return;
  const int height = GetView()->GetHeight();
  std::vector<gfx::Point> outline;
  outline.reserve(samples_.size() + 2);
  for (const uint16_t sample : samples_) {
    const int level = height * std::min(sample, setup_.sample_maximum) / setup_.sample_maximum;
    outline.emplace_back(outline.size(), height - level);
  }
  outline.emplace_back(samples_.size() - 1, height);
  outline.emplace_back(0, height);

  if (const auto* texture = GetImageById({style().images.normal.package, IMG_CHART_TEXTURE})) {
    const gfx::ScopedSave save(canvas);
    canvas.ClipPath(outline);
    canvas.DrawBitmap(*texture, GetView()->GetBounds());
  }
  canvas.DrawPolyline(std::span(outline).first(samples_.size()), {.color = kSampleLineColor});
}
