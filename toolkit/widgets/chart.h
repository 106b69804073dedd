// A history of samples as a textured area under a line, or the curve of a fan profile.
#pragma once

#include <array>
#include <vector>

#include "toolkit/control/control.h"
#include "toolkit/loop/interval_timer.h"

// The record of kChartSetup.
struct ChartSetup {
  bool shows_curve = false;
  uint16_t sample_maximum = 0;  // The sample that reaches the top edge.
};

// The record of kCurveRecord, in pixels.
struct ChartCurves {
  static constexpr size_t kPoints = 5;
  static constexpr size_t kModes = 5;
  static constexpr size_t kManualMode = 3;

  struct Curve {
    std::array<int, kPoints> x = {};
    std::array<int, kPoints> y = {};
  };

  size_t mode = 0;  // The curve that is drawn.
  std::array<Curve, kModes> by_mode = {};
};

class CChartControl : public CControl {
 public:
  explicit CChartControl(CView* parent) : CControl(parent) {}

  void SetCurves(const ChartCurves& curves);
  // There is one sample for each pixel column. The oldest leaves at the left.
  void AddSample(uint16_t sample);
  // Reports kTimer every `ticks`.
  void StartTimer(int ticks);

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return GetView(); }

  gfx::IRect GetPaintArea() const override { return GetView()->GetBounds(); }
  void Paint(gfx::Canvas& canvas) override;

 private:
  void PaintCurve(gfx::Canvas& canvas) const;
  void PaintSamples(gfx::Canvas& canvas) const;

  ChartSetup setup_;
  ChartCurves curves_;
  std::vector<uint16_t> samples_;
  int offset_x_ = 0;
  int offset_y_ = 0;
  gfx::Color curve_color_ = 0xFFF2B700;
  IntervalTimer timer_;
};
