/*
 * Converts curves from degrees and duties to pixels, and builds the grid that goes with them. Both
 * use Along for either axis, so points and grid lines of equal value meet when given the same
 * size.
 */
#include "app/fan/fan_graph.h"

#include "app/fan/fan_settings.h"
#include "app/kit/styles.h"
#include "platform/format.h"

namespace {

// On a length of 495, a value of 40 comes to 198.
int Along(uint32_t value, int length) {
  return static_cast<int>(Rescale(value, kGraphRange, static_cast<uint32_t>(length)));
}

}  // namespace

ChartCurves::Curve CurveValuesToPixels(const FAN_CURVE& curve, int width, int height) {
  ChartCurves::Curve pixels;
  for (size_t i = 0; i < FAN_CURVE::kPoints; ++i) {
    pixels.x[i] = Along(curve.temperatures[i], width);
    // Pixels count from the top, so the percentage is turned round: at a height of 246, full duty
    // is at 0 and 50 percent at 123.
    pixels.y[i] = Along(kGraphRange - PercentOfDuty(curve.duties[i]), height);
  }
  return pixels;
}

ChartCurves CurveRecordToPixels(const FAN_CURVE_RECORD& record, int width, int height) {
  ChartCurves curves = {.mode = static_cast<size_t>(record.mode)};
  for (uint32_t mode = 0; mode < ChartCurves::kModes; ++mode) {
    // A mode's number is also its index in by_mode, so the modes have to count from 0 without
    // gaps.
    curves.by_mode[mode] = CurveValuesToPixels(record.curve(FanMode{mode}), width, height);
  }
  return curves;
}

void AddGraphGrid(ITEM_TEMPLATE& parent, int x, int y, int width, int height, uint32_t step) {
  constexpr int kLabelWidth = 44;
  constexpr int kLabelHeight = 16;
  constexpr int kGap = 6;
  static constexpr ITEM_PROPERTY_TEMPLATE kLabel[] = {kCaptionText, FontSize(11),
                                                      Size(kLabelWidth, kLabelHeight)};
  // The step must not be 0, or the loop would not end, and has to divide kGraphRange for a line at
  // 100. A step of 10 gives 11 lines each way. The lines at 0 are the axes, in a stronger colour.
  for (uint32_t value = 0; value <= kGraphRange; value += step) {
    const int column = x + Along(value, width);
    const int row = y + Along(kGraphRange - value, height);
    const gfx::Color color = value == 0 ? theme::kOutline : theme::kHairline;
    parent.Holding({
        ColorItem(color, {Box(column, y, 1, height)}),
        ColorItem(color, {Box(x, row, width, 1)}),
        TextItem(Format(u"%d°C", value), {kLabel, AlignText(Align::kCenter),
                                          At(column - kLabelWidth / 2, y + height + kGap)}),
        TextItem(Format(u"%d%%", value), {kLabel, AlignText(Align::kEnd),
                                          At(x - kLabelWidth - kGap, row - kLabelHeight / 2)}),
    });
  }
}
