#include "app/items/properties.h"

#include <span>

#include "toolkit/screen.h"

namespace {

// Containers scale their own spacing, so it is not listed here.
int ScaleToDisplay(Attr attribute, int value) {
  switch (attribute) {
    case Attr::kX:
    case Attr::kWidth:
    case Attr::kMarginX:
    case Attr::kLabelX:
    case Attr::kLabelRightReserve:
    case Attr::kIconSize:
    case Attr::kButtonWidth:
    case Attr::kCurveExtentX:
    case Attr::kCurveExtentY:
    case Attr::kCurveOffsetX:
    case Attr::kCurveOffsetY:
    case Attr::kLegendX:
    case Attr::kLegendY:
    case Attr::kDropButtonWidth:
    case Attr::kColumnWidth:
      return ScaleX(value);
    case Attr::kY:
    case Attr::kHeight:
    case Attr::kMarginY:
    case Attr::kFontSize:
    case Attr::kFixedHeight:
    case Attr::kDropButtonHeight:
    case Attr::kColumnHeight:
      return ScaleY(value);
    default:
      return value;
  }
}

}  // namespace

void ITEM_PROPERTY_TEMPLATE::AppendTo(std::vector<ITEM_PROPERTY>& properties) const {
  for (const ITEM_PROPERTY_TEMPLATE& part : std::span(style_, style_size_)) {
    part.AppendTo(properties);
  }
  if (guid_ != nullptr) {
    properties.emplace_back(entries_[0].id, *guid_);
    return;
  }
  for (const Entry& entry : entries_) {
    if (entry.id == Attr::kNone) break;
    properties.emplace_back(entry.id, ScaleToDisplay(entry.id, entry.value));
  }
}
