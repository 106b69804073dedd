// Fan curves as graphs: 0 to 100 degrees from left to right, 0 to 100 percent from the bottom up.
#pragma once

#include "app/items/templates.h"
#include "platform/protocols/fan_control.h"
#include "toolkit/widgets/chart.h"

// The end of both axes.
inline constexpr uint32_t kGraphRange = 100;

// On a graph of that size, from its top left corner.
ChartCurves::Curve CurveValuesToPixels(const FAN_CURVE& curve, int width, int height);
ChartCurves CurveRecordToPixels(const FAN_CURVE_RECORD& record, int width, int height);

// The grid of a graph in that box, with the axes' labels to its left and below it.
void AddGraphGrid(ITEM_TEMPLATE& parent, int x, int y, int width, int height, uint32_t step);
