#include "toolkit/control/control_style.h"

namespace {

using enum CONTROL_ATTRIBUTE;

// The attribute that sets each look's value; kNone where only code can.
using LookAttributes = PerLook<CONTROL_ATTRIBUTE>;

constexpr LookAttributes kTextColors = {kTextColor, kTextColorFocused, kTextColorDisabled,
                                        kTextColorHover, kTextColorFocusedHover};
constexpr LookAttributes kBackgrounds = {kBackground, kBackgroundFocused, kBackgroundDisabled,
                                         kBackgroundHover, kBackgroundFocusedHover};
constexpr LookAttributes kBorderColors = {kBorderColor, kBorderColorFocused, kBorderColorDisabled,
                                          kBorderColorHover, kBorderColorFocusedHover};
constexpr LookAttributes kFillColors = {kFillColor, kFillColorFocused, kFillColorDisabled,
                                        kFillColorHover, kFillColorFocusedHover};
constexpr LookAttributes kImageFiles = {kImageFile, kImageFileFocused, kNone, kImageFileHover,
                                        kImageFileFocusedHover};
constexpr LookAttributes kImagePackages = {kImagePackage, kImagePackageFocused, kNone,
                                           kImagePackageHover, kImagePackageFocusedHover};
constexpr LookAttributes kImageIds = {kImageId, kImageIdFocused, kNone, kImageIdHover,
                                      kImageIdFocusedHover};
constexpr LookAttributes kIconPackages = {kIconPackage, kIconPackageFocused, kIconPackageDisabled,
                                          kIconPackageHover, kIconPackageFocusedHover};
constexpr LookAttributes kIconIds = {kIconId, kIconIdFocused, kIconIdDisabled, kIconIdHover,
                                     kIconIdFocusedHover};

// The entry of `values` that the property sets, if it is one of `attributes`.
template <typename T>
T* Select(PerLook<T>& values, const LookAttributes& attributes, const ITEM_PROPERTY& property) {
  if (property.id() == kNone) return nullptr;
  for (const Look look : kAllLooks) {
    if (attributes[look] == property.id()) return &values[look];
  }
  return nullptr;
}

void ApplyColor(ControlStyle& style, const ITEM_PROPERTY& property) {
  for (gfx::Color* color : {Select(style.text_colors, kTextColors, property),
                            Select(style.background_colors, kBackgrounds, property),
                            Select(style.border_colors, kBorderColors, property),
                            Select(style.fill_colors, kFillColors, property)}) {
    if (color != nullptr) *color = property.color();
  }
}

void ApplyIcon(ControlStyle& style, const ITEM_PROPERTY& property) {
  if (auto* icon = Select(style.icons, kIconPackages, property)) icon->package = property.guid();
  if (auto* icon = Select(style.icons, kIconIds, property)) icon->id = property.image_id();
}

const ImageSource* ApplyImage(ControlStyle& style, const ITEM_PROPERTY& property) {
  if (ImageSource* image = Select(style.images, kImageFiles, property)) {
    image->file = property.guid();
    return image;
  }
  if (ImageSource* image = Select(style.images, kImagePackages, property)) {
    image->package = property.guid();
    return image;
  }
  if (ImageSource* image = Select(style.images, kImageIds, property)) {
    image->id = property.image_id();
    return image;
  }
  return nullptr;
}

}  // namespace

bool ImageSource::ShowIn(CView* view) const {
  if (!configured()) return false;
  view->SetShowImage(true);
  view->SetImage(key());
  return true;
}

const ImageSource* ControlStyle::Apply(const ITEM_PROPERTY& property) {
  // clang-format off
  switch (property.id()) {
    case kAccentColor:    accent_color = property.color(); break;
    case kFont:           font_key = property.guid(); break;
    case kFontSize:       font_size = property.number(); break;
    case kTextAlign:      text_align = property.align(); break;
    case kOrientation:    orientation = property.as<Orientation>(); break;
    case kListParam:      list_param = property.number(); break;
    case kLayoutStartX:   layout_start_x = property.number(); break;
    case kLayoutStartY:   layout_start_y = property.number(); break;
    case kLayoutSpacingX: layout_spacing_x = property.number(); break;
    case kLayoutSpacingY: layout_spacing_y = property.number(); break;
    case kStackStart:     stack_start = property.number(); break;
    case kStackSpacing:   stack_spacing = property.number(); break;
    default:
      ApplyColor(*this, property);
      ApplyIcon(*this, property);
      return ApplyImage(*this, property);
  }
  // clang-format on
  return nullptr;
}
