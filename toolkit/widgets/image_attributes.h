// For widgets that have more images than a ControlStyle holds.
#pragma once

#include "toolkit/control/control_style.h"

// The three attributes that configure one look of an image.
struct ImageAttributes {
  Look look;
  CONTROL_ATTRIBUTE file;
  CONTROL_ATTRIBUTE package;
  CONTROL_ATTRIBUTE id;
};

inline void ApplyImageAttribute(const ITEM_PROPERTY& property,
                                std::span<const ImageAttributes> table,
                                PerLook<ImageSource>& images) {
  for (const ImageAttributes& row : table) {
    if (property.id() == row.file) images[row.look].file = property.guid();
    if (property.id() == row.package) images[row.look].package = property.guid();
    if (property.id() == row.id) images[row.look].id = property.image_id();
  }
}
