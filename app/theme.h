// The look of the graphical setup: every colour, text size and shared measure, in pixels of the
// 1024 x 768 design. The styles made of them are in app/kit/styles.h.
#pragma once

#include "graphics/color.h"
#include "platform/uefi/base.h"

namespace theme {

// Surfaces, from the back to the front.
inline constexpr gfx::Color kPage = 0xFF0F151D;
inline constexpr gfx::Color kBar = 0xFF0B1017;  // Header and footer.
inline constexpr gfx::Color kCard = 0xFF151C26;
inline constexpr gfx::Color kPopup = 0xFF1B2430;
inline constexpr gfx::Color kField = 0xFF0B1017;  // Behind a value that can be edited.
inline constexpr gfx::Color kButton = 0xFF2C3846;
inline constexpr gfx::Color kBackdrop = 0xFF000000;
inline constexpr int kBackdropAlpha = 150;

// Lines.
inline constexpr gfx::Color kHairline = 0xFF222C39;
inline constexpr gfx::Color kOutline = 0xFF3A4656;

// Text.
inline constexpr gfx::Color kText = 0xFFFFFFFF;
inline constexpr gfx::Color kSoftText = 0xFFC2CCD6;
inline constexpr gfx::Color kMutedText = 0xFF93A1B0;
inline constexpr gfx::Color kDisabledText = 0xFF66727F;
inline constexpr gfx::Color kTextOnAccent = 0xFF06181A;

// Where the user is.
inline constexpr gfx::Color kAccent = 0xFF1CECFE;
inline constexpr gfx::Color kHighlight = 0xCC1CECFE;  // A focused button or choice.
inline constexpr gfx::Color kFocusTint = 0x2A1CECFE;  // A focused row.
inline constexpr gfx::Color kChosen = 0xFF12424D;     // The one of a set that is in force.
inline constexpr gfx::Color kHoverTint = 0x14FFFFFF;

// The font files. Text is regular unless its style names another.
inline constexpr EFI_GUID kRegularFont = Guid("10131007-9EDD-469F-A07A-6D875C1FF85F");
inline constexpr EFI_GUID kMediumFont = Guid("5C617E2E-B148-41C2-A6BA-886BC6A09420");
inline constexpr EFI_GUID kLightFont = Guid("F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1");  // Latin only.

// Text sizes.
inline constexpr int kCaptionSize = 12;
inline constexpr int kHelpSize = 13;
inline constexpr int kBodySize = 14;
inline constexpr int kHeadingSize = 16;
inline constexpr int kTitleSize = 18;
inline constexpr int kDisplaySize = 24;

inline constexpr int kCornerRadius = 4;
inline constexpr int kButtonWidth = 130;
inline constexpr int kButtonHeight = 35;
inline constexpr int kButtonGap = 10;
inline constexpr int kFieldHeight = 30;
inline constexpr int kIconSize = 18;

}  // namespace theme
