/*
 * Paints one fan's curve and turns pointer and key input into changes of the Manual one.
 * LoadRecord fills three states: record_ as given, saved_ as the Manual curve raised to the
 * record's limits, and edit_ as the working copy of saved_. Dragging and the arrow keys both end
 * in MoveSelectedPoint, which keeps the limits in degrees and duties, while painting converts to
 * pixels afresh through PlacePoints. Report tells the owner that edit_ has changed; the owner
 * calls SaveCurvePoints or RestoreCurvePoints to bring edit_ and saved_ together again.
 */
#include "app/fan/curve_editor.h"

#include <cmath>

#include "app/fan/fan_graph.h"
#include "app/fan/fan_page.h"
#include "app/fan/fan_settings.h"
#include "app/items/tooltips.h"
#include "app/theme.h"
#include "core/hii_strings.h"
#include "graphics/canvas.h"
#include "platform/format.h"
#include "toolkit/elements/pointer_sprite.h"
#include "toolkit/screen.h"

namespace {

constexpr gfx::Color kProfileColor = 0xFFF2B700;
constexpr gfx::Color kSavedColor = 0xFFCCCCCC;
constexpr gfx::Color kEditedColor = 0xFFFF0000;
constexpr uint8_t kAreaAlpha = 0x1C;
constexpr float kLineWidth = 2;
constexpr int kPointRadius = 6;
constexpr int kTooltipWidth = 140;

// An empty rectangle grown by the radius, with corners rounded by as much, is a circle.
void DrawDisc(gfx::Canvas& canvas, gfx::Point center, int design_radius, gfx::Color color) {
  const auto radius = static_cast<float>(ScaleX(design_radius));
  canvas.DrawRoundRect(gfx::Rect(center.x, center.y, center.x, center.y).Outset(radius), radius,
                       {.color = color});
}

// A place along a graph's axis, as a number from 0 to kGraphRange.
int PixelsToCurveValue(int pixels, int length) {
  // Negative pixels become 0 before the cast, which would turn them into huge numbers. The far end
  // is not limited here: MoveSelectedPoint does that through Between. On an unscaled graph 495
  // pixels wide, pixel 99 is 20 degrees.
  return static_cast<int>(Rescale(static_cast<uint32_t>(std::max(pixels, 0)),
                                  static_cast<uint32_t>(length), kGraphRange));
}

// The lower bound wins, should a record's points lie too close together.
uint32_t Between(int value, uint32_t lowest, uint32_t highest) {
  // Not std::clamp, whose behaviour is undefined when the lower bound exceeds the upper. With
  // bounds of 45 and 43, a value of 44 becomes 45. A negative value counts as 0.
  return std::max(std::min(static_cast<uint32_t>(std::max(value, 0)), highest), lowest);
}

}  // namespace

CControl* CreateCurveEditor(CView* parent) { return parent->Add<CAerixCurveEditor>(); }

// --- State ---

void CAerixCurveEditor::LoadRecord(const FAN_CURVE_RECORD& record) {
  record_ = record;
  // Only this copy is raised to the limits below; the curves in record_ stay as they came.
  saved_ = {record.curve(FanMode::kManual), record.fan_off != 0};
  for (uint32_t& temperature : saved_.curve.temperatures) {
    temperature = std::max(temperature, record.base_temperature);
  }
  for (uint32_t& duty : saved_.curve.duties) duty = std::max(duty, record.minimum_duty);
  // The last point is at full duty whatever the record says. MoveSelectedPoint takes it as the
  // upper bound for the inner points.
  saved_.curve.duties.back() = FAN_CURVE::kFullDuty;
  // Makes edit_ equal to saved_, so a record just loaded counts as unchanged even if its values
  // were raised above.
  RestoreCurvePoints();
}

void CAerixCurveEditor::SetCurveMode(FanMode mode) {
  record_.mode = mode;
  GetView()->Invalidate();
}

// Touches edit_ alone, so IsManualCurveChanged reports the difference until it is saved or undone.
void CAerixCurveEditor::SetFanOff(bool fan_off) {
  edit_.fan_off = fan_off;
  GetView()->Invalidate();
}

// Only moves the state that Undo returns to. Passing the curve on to the fan is left to the
// caller, and record_ keeps its old Manual curve.
void CAerixCurveEditor::SaveCurvePoints() {
  saved_ = edit_;
  GetView()->Invalidate();
}

void CAerixCurveEditor::RestoreCurvePoints() {
  edit_ = saved_;
  GetView()->Invalidate();
}

// --- Painting ---

std::array<gfx::Point, FAN_CURVE::kPoints> CAerixCurveEditor::PlacePoints(const FAN_CURVE& curve) {
  const auto pixels = CurveValuesToPixels(curve, ScaleX(kGraphWidth), ScaleY(kGraphHeight));
  std::array<gfx::Point, FAN_CURVE::kPoints> points;
  for (size_t i = 0; i < points.size(); ++i) {
    // Pixels within the control, whose graph starts one margin in from the top left corner.
    points[i] = {ScaleX(kMargin) + pixels.x[i], ScaleY(kMargin) + pixels.y[i]};
  }
  return points;
}

// From the origin up the left edge, through the points, and level on to the right edge. A fan that
// may stop stays at the bottom as far as the first inner point.
std::vector<gfx::Point> CAerixCurveEditor::TraceLine(const Edit& edit) {
  const auto points = PlacePoints(edit.curve);
  const gfx::Point origin(ScaleX(kMargin), ScaleY(kMargin) + ScaleY(kGraphHeight));
  // With fan_off the outermost point is left out: the line runs along the bottom to the first
  // inner point and rises there vertically. PaintCurve relies on the origin being first and the
  // right edge last.
  std::vector<gfx::Point> line = {origin, edit.fan_off ? gfx::Point(points[kFirstInner].x, origin.y)
                                                       : gfx::Point(origin.x, points[0].y)};
  line.insert(line.end(), points.begin() + (edit.fan_off ? kFirstInner : 0), points.end());
  line.emplace_back(ScaleX(kMargin) + ScaleX(kGraphWidth), points.back().y);
  return line;
}

void CAerixCurveEditor::PaintCurve(gfx::Canvas& canvas, const Edit& edit, gfx::Color color) const {
  std::vector<gfx::Point> line = TraceLine(edit);
  canvas.DrawPolyline(line, {.color = color, .stroke_width = kLineWidth});
  // The bottom right corner closes the area for the clip. It is added after the line is drawn, or
  // the curve would get a stroke down the right edge.
  line.emplace_back(line.back().x, line.front().y);
  // Undoes the clip on return. Without it, the points painted next would be cut off at the curve.
  const gfx::ScopedSave save(canvas);
  canvas.ClipPath(line);
  canvas.DrawColor(gfx::WithAlpha(color, kAreaAlpha));
}

void CAerixCurveEditor::PaintPoints(gfx::Canvas& canvas) const {
  const auto points = PlacePoints(edit_.curve);
  // The two outer points cannot be moved, so they get no disc.
  for (size_t i = kFirstInner; i <= kLastInner; ++i) {
    const bool held = i == selected_point_ && (dragging_ || Focused());
    // The halo's radius of 11 stays just inside the margin of 12, so it is not cut off when a
    // point lies on the graph's edge.
    if (held) DrawDisc(canvas, points[i], kMargin - 1, gfx::WithAlpha(theme::kAccent, 0x50));
    DrawDisc(canvas, points[i], kPointRadius + 2, theme::kCard);
    DrawDisc(canvas, points[i], kPointRadius, held ? theme::kAccent : theme::kText);
  }
}

void CAerixCurveEditor::Paint(gfx::Canvas& canvas) {
  CControl::Paint(canvas);
  // A profile other than Manual is drawn from record_, without points and with fan_off left at
  // false.
  if (!IsManual()) return PaintCurve(canvas, {record_.curve(record_.mode)}, kProfileColor);
  // The saved curve goes beneath the edited one, and only while they differ.
  if (IsManualCurveChanged()) {
    canvas.DrawPolyline(TraceLine(saved_), {.color = kSavedColor, .stroke_width = kLineWidth});
  }
  PaintCurve(canvas, edit_, kEditedColor);
  PaintPoints(canvas);
}

// --- Editing ---

std::optional<size_t> CAerixCurveEditor::PointAt(const PointerInput& input) const {
  if (!IsManual()) return std::nullopt;
  const auto points = PlacePoints(edit_.curve);
  const gfx::Point pointer(input.x, input.y);
  // A point is hit within a square that reaches one margin to each side. Where two squares
  // overlap, the left point wins.
  const auto reach = static_cast<float>(ScaleX(kMargin));
  for (size_t i = kFirstInner; i <= kLastInner; ++i) {
    if (std::abs(points[i].x - pointer.x) <= reach && std::abs(points[i].y - pointer.y) <= reach) {
      return i;
    }
  }
  return std::nullopt;
}

void CAerixCurveEditor::SelectPoint(size_t index) {
  selected_point_ = index;
  GetView()->Invalidate();
  ShowPointValues();
}

// A point keeps its distance from the other inner points, and pushes them along where the duty
// would otherwise fall from left to right.
void CAerixCurveEditor::MoveSelectedPoint(int temperature, int percent) {
  // References into edit_, so the assignments below change the curve itself. The neighbours at
  // moved - 1 and moved + 1 exist because selected_point_ stays between kFirstInner and
  // kLastInner.
  auto& [temperatures, duties] = edit_.curve;
  const size_t moved = selected_point_;
  temperatures[moved] =
      Between(temperature, temperatures[moved - 1] + (moved == kFirstInner ? 0 : kMinPointDistance),
              temperatures[moved + 1] - (moved == kLastInner ? 0 : kMinPointDistance));
  duties[moved] =
      DutyOfPercent(Between(percent, PercentOfDuty(duties.front()), PercentOfDuty(duties.back())));
  // Keeps the duties from falling from left to right. With inner duties of 30, 50 and 70 percent,
  // raising the first to 60 gives 60, 60, 70, and lowering the last to 40 gives 30, 40, 40.
  for (size_t i = kFirstInner; i <= kLastInner; ++i) {
    duties[i] = i < moved ? std::min(duties[i], duties[moved]) : std::max(duties[i], duties[moved]);
  }
  SelectPoint(moved);
}

void CAerixCurveEditor::ShowPointValues() const {
  const gfx::Point point = PlacePoints(edit_.curve)[selected_point_];
  // The tooltip is placed on the screen, while the point's pixels count from the control's corner.
  const gfx::IRect view = GetView()->GetScreenRect();
  ShowTooltipBelow(
      view.left + gfx::RoundToPixel(point.x), view.top + gfx::RoundToPixel(point.y),
      Format(GetHiiString(STR_FAN_CURVE_POINT), edit_.curve.temperatures[selected_point_],
             PercentOfDuty(edit_.curve.duties[selected_point_])),
      kTooltipWidth);
}

void CAerixCurveEditor::OnPointerDown(const PointerInput& input) {
  const std::optional<size_t> point = PointAt(input);
  // A press beside the points starts no drag and leaves the selection as it was.
  dragging_ = point.has_value();
  if (point) SelectPoint(*point);
}

void CAerixCurveEditor::OnDrag(const PointerInput& input) {
  if (!dragging_) return;
  const int height = ScaleY(kGraphHeight);
  // Pixels count downwards and percent upwards, hence the subtraction. Unscaled, y = 12 is the
  // graph's top and gives 246 of 246, or 100 percent; y = 258 gives 0.
  MoveSelectedPoint(PixelsToCurveValue(input.x - ScaleX(kMargin), ScaleX(kGraphWidth)),
                    PixelsToCurveValue(height - (input.y - ScaleY(kMargin)), height));
}

void CAerixCurveEditor::OnPointerUp(const PointerInput&) {
  // Ends the drag and ignores a release that had none. The change is reported once here, not with
  // each movement.
  if (!std::exchange(dragging_, false)) return;
  GetView()->Invalidate();
  HideTooltip();
  Report({.kind = ITEM_EVENT_KIND::kActivate});
}

void CAerixCurveEditor::OnPointerEnter(const PointerInput& input) {
  SetPointerShape(PointAt(input) ? PointerShape::kHand : PointerShape::kArrow);
}

bool CAerixCurveEditor::OnKey(KEY_ACTION action) {
  using enum KEY_ACTION;
  // At the last inner point Tab falls through to CControl::OnKey, so that the key does not stay
  // caught in the editor.
  if (action == kTab && selected_point_ < kLastInner) {
    SelectPoint(selected_point_ + 1);
    return true;
  }
  const int right = (action == kRight) - (action == kLeft);
  const int up = (action == kUp) - (action == kDown);
  if (right == 0 && up == 0) return CControl::OnKey(action);
  MoveSelectedPoint(static_cast<int>(edit_.curve.temperatures[selected_point_]) + right,
                    static_cast<int>(PercentOfDuty(edit_.curve.duties[selected_point_])) + up);
  Report({.kind = ITEM_EVENT_KIND::kActivate});
  // An arrow key counts as handled even when the point is already at its limit.
  return true;
}

void CAerixCurveEditor::OnFocusIn() {
  CControl::OnFocusIn();
  SelectPoint(selected_point_);
}

void CAerixCurveEditor::OnFocusOut() {
  CControl::OnFocusOut();
  // The next visit by keyboard starts at the leftmost movable point again.
  selected_point_ = kFirstInner;
  GetView()->Invalidate();
  HideTooltip();
}
