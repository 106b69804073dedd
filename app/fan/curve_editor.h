// Draws the curve of a fan's profile, and in Manual mode lets the user move its three inner points:
// by dragging, or with Tab and the arrow keys. Reports kActivate after each change.
//
// The curve is kept in degrees and duties, so the size of the display has no say in what is stored.
#pragma once

#include <optional>

#include "platform/protocols/fan_control.h"
#include "toolkit/control/control.h"
#include "toolkit/widgets/chart.h"

class CAerixCurveEditor : public CControl {
 public:
  // In design pixels. The control is larger by a margin all round, into which the points may reach.
  static constexpr int kGraphWidth = 495;
  static constexpr int kGraphHeight = 246;
  static constexpr int kMargin = 12;

  // What the user can change of a Manual profile.
  struct Edit {
    FAN_CURVE curve = {};
    bool fan_off = false;

    bool operator==(const Edit&) const = default;
  };

  explicit CAerixCurveEditor(CView* parent) : CControl(parent) {}

  // Takes the record's mode and curves. Its Manual curve also becomes the saved one.
  void LoadRecord(const FAN_CURVE_RECORD& record);
  const FAN_CURVE_RECORD& record() const { return record_; }
  void SetCurveMode(FanMode mode);
  bool IsManual() const { return record_.mode == FanMode::kManual; }

  const FAN_CURVE& GetCurvePoints() const { return edit_.curve; }
  bool fan_off() const { return edit_.fan_off; }
  void SetFanOff(bool fan_off);

  bool IsManualCurveChanged() const { return edit_ != saved_; }
  void SaveCurvePoints();
  void RestoreCurvePoints();

  gfx::IRect GetPaintArea() const override { return GetView()->GetBounds(); }
  void Paint(gfx::Canvas& canvas) override;

  void OnPointerDown(const PointerInput& input) override;
  void OnDrag(const PointerInput& input) override;
  void OnPointerUp(const PointerInput& input) override;
  void OnPointerEnter(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;

 private:
  static constexpr size_t kFirstInner = 1;
  static constexpr size_t kLastInner = FAN_CURVE::kPoints - 2;

  static std::array<gfx::Point, FAN_CURVE::kPoints> PlacePoints(const FAN_CURVE& curve);
  static std::vector<gfx::Point> TraceLine(const Edit& edit);
  void PaintCurve(gfx::Canvas& canvas, const Edit& edit, gfx::Color color) const;
  void PaintPoints(gfx::Canvas& canvas) const;

  std::optional<size_t> PointAt(const PointerInput& input) const;
  void SelectPoint(size_t index);
  void MoveSelectedPoint(int temperature, int percent);
  void ShowPointValues() const;

  FAN_CURVE_RECORD record_ = {};
  Edit edit_;
  Edit saved_;  // What Undo brings back.
  size_t selected_point_ = kFirstInner;
  bool dragging_ = false;
};
