// The styles that screens share. A screen adds only the place, and what is its own.
#pragma once

#include "app/items/properties.h"
#include "app/theme.h"
#include "generated/images.h"
#include "toolkit/containers/page.h"
#include "toolkit/screen.h"
#include "toolkit/widgets/face_control.h"

inline constexpr ITEM_PROPERTY_TEMPLATE kFullScreen = Box(0, 0, kDesignWidth, kDesignHeight);

// How the arrow keys and Tab move among the children of a page.
constexpr auto Navigation(NavigationMode mode) { return Set(Attr::kNavigationMode, mode); }

// The root of a page that hides everything below it. Tab moves among its regions.
inline constexpr ITEM_PROPERTY_TEMPLATE kScreenPage[] = {kFullScreen, Background(theme::kPage),
                                                         Navigation(NavigationMode::kRow)};
// A page that only groups items and leaves all keys to what is around it.
inline constexpr ITEM_PROPERTY_TEMPLATE kGroupingPage[] = {
    Navigation(NavigationMode::kTransparent)};

// Text. It is centred vertically in its box unless the style says otherwise.

inline constexpr ITEM_PROPERTY_TEMPLATE kBodyText[] = {
    FontSize(theme::kBodySize), TextColor(theme::kText), DisabledText(theme::kDisabledText),
    AlignText(Align::kStart)};
inline constexpr ITEM_PROPERTY_TEMPLATE kTitleText[] = {kBodyText, Font(theme::kMediumFont),
                                                        FontSize(theme::kTitleSize)};
inline constexpr ITEM_PROPERTY_TEMPLATE kHeadingText[] = {kTitleText,
                                                          FontSize(theme::kHeadingSize)};
inline constexpr ITEM_PROPERTY_TEMPLATE kCaptionText[] = {kBodyText, FontSize(theme::kCaptionSize),
                                                          TextColor(theme::kMutedText)};
// Several lines, from the top of the box.
inline constexpr ITEM_PROPERTY_TEMPLATE kParagraph[] = {kBodyText,
                                                        AlignText(Align::kStart, Align::kStart)};

// Buttons.

inline constexpr ITEM_PROPERTY_TEMPLATE kPushButton[] = {
    Size(theme::kButtonWidth, theme::kButtonHeight),
    FontSize(theme::kBodySize),
    AlignLegend(Align::kCenter),
    Frame(theme::kCornerRadius),
    Fill(theme::kButton),
    HoverFill(theme::kOutline),
    FocusFill(theme::kHighlight),
    TextColor(theme::kText),
    HoverText(theme::kText),
    FocusText(theme::kTextOnAccent),
    DisabledText(theme::kDisabledText)};

// A legend without a frame, as wide as its text: for headers and footers.
inline constexpr ITEM_PROPERTY_TEMPLATE kLinkButton[] = {Height(24),
                                                         FontSize(theme::kHelpSize),
                                                         AlignLegend(Align::kStart),
                                                         Set(Attr::kFaceFitBoth),
                                                         TextColor(theme::kSoftText),
                                                         HoverText(theme::kText),
                                                         FocusText(theme::kAccent),
                                                         DisabledText(theme::kDisabledText)};

// The same behind an icon; add Icon().
inline constexpr ITEM_PROPERTY_TEMPLATE kIconButton[] = {
    kLinkButton, Set(Attr::kIconLayout, IconLayout::kLeft), Set(Attr::kIconSize, theme::kIconSize)};

// A line of a list, tinted like a row.
inline constexpr ITEM_PROPERTY_TEMPLATE kListEntry[] = {FontSize(theme::kBodySize),
                                                        Set(Attr::kLabelX, 10),
                                                        Set(Attr::kTextCrossAlign, Align::kCenter),
                                                        TextColor(theme::kSoftText),
                                                        HoverText(theme::kText),
                                                        FocusText(theme::kText),
                                                        FocusBackground(theme::kFocusTint),
                                                        HoverBackground(theme::kHoverTint)};

// Values.

inline constexpr int kFieldIndent = 10;  // Of the text in a field.

inline constexpr ITEM_PROPERTY_TEMPLATE kField[] = {
    Height(theme::kFieldHeight),      FontSize(theme::kBodySize),
    Set(Attr::kLabelX, kFieldIndent), Set(Attr::kTextAlign, Align::kCenter),
    Frame(theme::kCornerRadius),      Fill(theme::kField),
    HoverFill(theme::kField),         FocusFill(theme::kField),
    Outline(theme::kOutline),         Set(Attr::kBorderColorDisabled, theme::kHairline),
    HoverOutline(theme::kMutedText),  FocusOutline(theme::kAccent),
    TextColor(theme::kText),          HoverText(theme::kText),
    FocusText(theme::kText),          DisabledText(theme::kDisabledText)};

// The first key replaces the value, and leaving the box commits it.
inline constexpr ITEM_PROPERTY_TEMPLATE kNumberField[] = {kField, Set(Attr::kCommitOnLeave)};

inline constexpr ITEM_PROPERTY_TEMPLATE kChoiceRows[] = {
    Set(Attr::kListTextColor, theme::kText),
    Set(Attr::kListTextColorFocused, theme::kText),
    Set(Attr::kRowTextColorFocused, theme::kTextOnAccent),
    Set(Attr::kRowTextColorFocusedHover, theme::kTextOnAccent),
    Set(Attr::kRowTextColorHover, theme::kText),
    Set(Attr::kRowBackgroundFocused, theme::kHighlight),
    Set(Attr::kRowBackgroundFocusedHover, theme::kHighlight),
    Set(Attr::kRowBackgroundHover, theme::kHoverTint)};

inline constexpr ITEM_PROPERTY_TEMPLATE kComboBox[] = {
    kField,
    kChoiceRows,
    Set(Attr::kDropButtonWidth, 24),
    Set(Attr::kDropButtonHeight, 24),
    SetGuid(Attr::kImageFile, IMG_COMBO_BUTTON),
    SetGuid(Attr::kImageFileFocused, IMG_COMBO_BUTTON_FOCUS),
    SetGuid(Attr::kImageFileHover, IMG_COMBO_BUTTON_HOVER),
    Set(Attr::kFocusable)};

// An option list of fixed height.
inline constexpr ITEM_PROPERTY_TEMPLATE kOptionList[] = {
    FontSize(theme::kBodySize),  kChoiceRows,
    Frame(theme::kCornerRadius), Fill(theme::kField),
    Outline(theme::kOutline),    Set(Attr::kFitRows, false)};

inline constexpr ITEM_PROPERTY_TEMPLATE kToggle[] = {
    Size(120, 28),
    TextColor(theme::kText),
    HoverText(theme::kText),
    FocusText(theme::kText),
    DisabledText(theme::kDisabledText),
    Set(Attr::kOnId, IMG_TOGGLE_ON),
    Set(Attr::kOffId, IMG_TOGGLE_OFF),
    Set(Attr::kOnIdDisabled, IMG_TOGGLE_ON_DISABLED),
    Set(Attr::kOffIdDisabled, IMG_TOGGLE_OFF_DISABLED),
    Set(Attr::kOnIdHover, IMG_TOGGLE_ON_HOVER),
    Set(Attr::kOffIdHover, IMG_TOGGLE_OFF_HOVER),
    Set(Attr::kOnIdFocused, IMG_TOGGLE_ON_FOCUS),
    Set(Attr::kOffIdFocused, IMG_TOGGLE_OFF_FOCUS),
    Set(Attr::kOnIdFocusedHover, IMG_TOGGLE_ON_HOVER_FOCUS),
    Set(Attr::kOffIdFocusedHover, IMG_TOGGLE_OFF_HOVER_FOCUS)};

inline constexpr ITEM_PROPERTY_TEMPLATE kLevelBar[] = {Background(theme::kField),
                                                       Set(Attr::kAccentColor, theme::kAccent)};

// A raised area with round corners, for a page that holds related items.
inline constexpr ITEM_PROPERTY_TEMPLATE kCard[] = {kGroupingPage, Frame(2 * theme::kCornerRadius),
                                                   Fill(theme::kCard), HoverFill(theme::kCard),
                                                   FocusFill(theme::kCard)};
