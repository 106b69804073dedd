// What attributes have configured in a control, for its class to show.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "graphics/color.h"
#include "toolkit/control/attributes.h"
#include "toolkit/images/image_key.h"

enum class Look { kNormal, kFocused, kDisabled, kHover, kFocusedHover };
inline constexpr Look kAllLooks[] = {Look::kNormal, Look::kFocused, Look::kDisabled, Look::kHover,
                                     Look::kFocusedHover};

template <typename T>
struct PerLook {
  T normal = {};
  T focused = {};
  T disabled = {};
  T hover = {};
  T focused_hover = {};

  T& operator[](Look look) { return this->*kMembers[static_cast<size_t>(look)]; }
  const T& operator[](Look look) const { return this->*kMembers[static_cast<size_t>(look)]; }

 private:
  static constexpr std::array kMembers = {&PerLook::normal, &PerLook::focused, &PerLook::disabled,
                                          &PerLook::hover, &PerLook::focused_hover};
};

// An image given as a file or as an id in a package. The file wins.
struct ImageSource {
  std::optional<EFI_GUID> file = std::nullopt;
  EFI_GUID package = ImageFileGuid;
  uint16_t id = 0;

  bool configured() const { return file || id != 0; }
  IMAGE_KEY key() const { return file ? IMAGE_KEY::FromFile(*file) : IMAGE_KEY{package, id}; }
  // Has the view show the image. False, and no change, when none is configured.
  bool ShowIn(CView* view) const;
};

// A colour of 0 mostly means "leave as it is".
struct ControlStyle {
  PerLook<gfx::Color> text_colors = {.normal = 0xFF404040};
  PerLook<gfx::Color> background_colors;
  PerLook<gfx::Color> border_colors = {
      .normal = gfx::kWhite, .focused = 0xFFF2B700, .hover = 0xFFF2B700};
  PerLook<gfx::Color> fill_colors = {
      .normal = 0x33FFFFFF, .focused = 0x33FFFFFF, .disabled = 0x0CFFFFFF, .hover = 0x33FFFFFF};
  gfx::Color accent_color = gfx::kTransparent;

  PerLook<ImageSource> images;
  PerLook<ImageSource> icons;

  std::optional<EFI_GUID> font_key;
  int font_size = 0;  // 0 keeps the label's own.
  Align text_align = Align::kStart;

  // For containers, in design pixels.
  std::optional<Orientation> orientation;
  int list_param = 0;
  int layout_start_x = 0;
  int layout_start_y = 0;
  int layout_spacing_x = 0;
  int layout_spacing_y = 0;
  int stack_start = 0;
  int stack_spacing = 0;

  // Stores the value, if the attribute is one of the above. Returns the entry of `images` that it
  // set, if any.
  const ImageSource* Apply(const ITEM_PROPERTY& property);
};
