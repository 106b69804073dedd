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

// The colours that controls show until their attributes give others.
namespace control_theme {
inline constexpr gfx::Color kText = 0xFF404040;
inline constexpr gfx::Color kBorder = gfx::kWhite;
inline constexpr gfx::Color kHighlight = 0xFFF2B700;  // Focus and pointer; a toggle's words.
inline constexpr gfx::Color kFill = 0x33FFFFFF;
inline constexpr gfx::Color kDisabledFill = 0x0CFFFFFF;
}  // namespace control_theme

// A colour of 0 mostly means "leave as it is".
struct ControlStyle {
  PerLook<gfx::Color> text_colors = {.normal = control_theme::kText};
  PerLook<gfx::Color> background_colors;
  PerLook<gfx::Color> border_colors = {.normal = control_theme::kBorder,
                                       .focused = control_theme::kHighlight,
                                       .hover = control_theme::kHighlight};
  PerLook<gfx::Color> fill_colors = {.normal = control_theme::kFill,
                                     .focused = control_theme::kFill,
                                     .disabled = control_theme::kDisabledFill,
                                     .hover = control_theme::kFill};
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
