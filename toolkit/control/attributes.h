// The vocabulary in which screens configure controls: a list of (attribute, value) pairs, of which
// later ones win. A control passes over what it does not know.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>

#include "graphics/color.h"
#include "platform/uefi/base.h"
#include "toolkit/view/view.h"

// "Hover" is the look under the pointer. An image is either a firmware-volume File, or an Id in a
// Package, which is by default the setup's own.
enum class CONTROL_ATTRIBUTE : uint32_t {
  kNone = 0,

  // Every control: the view.
  kX = 301,
  kY = 302,
  kWidth = 303,
  kHeight = 304,
  kMarginX = 322,  // Between the view's edges and the content view.
  kMarginY = 323,
  kAlpha = 329,
  kFitHeight = 330,
  kFitWidth = 331,
  kFitBoth = 332,
  kFocusable = 335,
  kSelectionEnabled = 366,
  kDrawFill = 393,
  kDrawBorder = 394,
  kDrawShadow = 395,
  kDelegateKeys = 409,
  kPinned = 410,  // A free layout leaves the view where it is.
  kCornerRadius = 411,
  kFrameInset = 412,

  // Every control: colours by look.
  kTextColor = 305,
  kTextColorFocused = 314,
  kTextColorDisabled = 315,
  kTextColorHover = 316,
  kTextColorFocusedHover = 317,
  kBackground = 306,
  kBackgroundFocused = 336,
  kBackgroundHover = 337,
  kBackgroundFocusedHover = 338,
  kBackgroundDisabled = 339,
  kBorderColor = 1000,
  kBorderColorFocused = 1001,
  kBorderColorDisabled = 1002,
  kBorderColorHover = 1003,
  kBorderColorFocusedHover = 1004,
  kFillColor = 1005,
  kFillColorFocused = 1006,
  kFillColorDisabled = 1007,
  kFillColorHover = 1008,
  kFillColorFocusedHover = 1009,
  kAccentColor = 1024,

  // Every control: its image by look, and a second image, the icon.
  kImageFile = 313,
  kImageFileFocused = 324,
  kImageFileHover = 326,
  kImageFileFocusedHover = 327,
  kImagePackage = 367,
  kImagePackageFocused = 368,
  kImagePackageHover = 370,
  kImagePackageFocusedHover = 371,
  kImageId = 372,
  kImageIdFocused = 373,
  kImageIdHover = 375,
  kImageIdFocusedHover = 376,
  kIconPackage = 377,
  kIconPackageFocused = 378,
  kIconPackageHover = 379,
  kIconPackageFocusedHover = 380,
  kIconPackageDisabled = 381,
  kIconId = 382,
  kIconIdFocused = 383,
  kIconIdHover = 384,
  kIconIdFocusedHover = 385,
  kIconIdDisabled = 386,

  // Controls with a label.
  kFont = 309,  // The GUID of a font file.
  kFontSize = 310,
  kTextAlign = 312,       // Horizontal in buttons, tree nodes and entries; vertical in the others.
  kTextCrossAlign = 328,  // The other axis.
  kLabelX = 333,
  kLabelRightReserve = 334,

  // Containers.
  kOrientation = 340,  // An Orientation.
  kListParam = 341,    // What a drag list adds to its breadth.
  kLayoutStartX = 342,
  kLayoutStartY = 343,
  kLayoutSpacingX = 344,
  kLayoutSpacingY = 345,
  kStackStart = 346,
  kStackSpacing = 347,

  // Pages.
  kNavigationMode = 353,
  kCloseTicks = 354,
  kClipChildren = 405,

  // Horizontal list.
  kActivateOnMove = 388,
  kNoWrap = 400,

  // Titled panel.
  kAnchorMode = 407,

  // Tree node.
  kHasExpander = 348,
  kExpandedIconId = 599,
  kCollapsedIconId = 600,
  kNodeHoverIconId = 602,
  kNodeHoverIconIdHot = 603,  // With the pointer on the icon itself.

  // Text.
  kFixedHeight = 402,

  // Button and deletable entry.
  kFaceFitBoth = 349,
  kIconSize = 350,
  kButtonWidth = 351,
  kIconLayout = 352,
  kActivateOnFocus = 392,
  kLabelBackground = 396,
  kLabelBackgroundFocused = 397,
  kActivateUnfocusable = 399,
  kReportPointer = 401,
  kLabelFitHeight = 406,
  kDeleteIconId = 604,
  kDeleteIconIdHot = 605,

  // Image button.
  kLegendX = 403,
  kLegendY = 404,

  // Edit box.
  kCommitOnLeave = 355,
  kCommitPassword = 413,  // A password is reported whole at a commit, as a text is.

  // Chart and curve editor.
  kCurveRecord = 361,  // A record: the fan curves.
  kCurveExtentX = 362,
  kCurveExtentY = 363,
  kCurveOffsetX = 364,
  kCurveOffsetY = 365,
  kChartSetup = 387,  // A record: the chart's mode and range.
  kCurveColor = 389,

  // Option list, and the combo box's drop-down.
  kFitRows = 390,
  kReportOutsideRelease = 408,
  kLinesToRead = 414,  // The rows are no choices: none is highlighted, and the arrows scroll.
  kListTextColor = 1010,
  kListBackground = 1011,
  kListTextColorFocused = 1012,
  kListBackgroundFocused = 1013,
  kListTextColorHover = 1014,
  kListBackgroundHover = 1015,
  kRowTextColor = 1016,
  kRowBackground = 1017,
  kRowTextColorFocused = 1018,
  kRowBackgroundFocused = 1019,
  kRowTextColorHover = 1020,
  kRowBackgroundHover = 1021,
  kRowTextColorFocusedHover = 1022,
  kRowBackgroundFocusedHover = 1023,

  // Combo box.
  kAllowOpenUpward = 391,
  kDropButtonHeight = 512,
  kDropButtonWidth = 513,

  // Toggle.
  kToggleLabelMode = 398,
  kOnFile = 501,
  kOffFile = 502,
  kOnFileDisabled = 503,
  kOffFileDisabled = 504,
  kOnFileHover = 505,
  kOffFileHover = 506,
  kOnFileFocused = 507,
  kOffFileFocused = 508,
  kOnFileFocusedHover = 509,
  kOffFileFocusedHover = 510,
  kOnPackage = 539,
  kOffPackage = 540,
  kOnPackageDisabled = 541,
  kOffPackageDisabled = 542,
  kOnPackageHover = 543,
  kOffPackageHover = 544,
  kOnPackageFocusedHover = 545,
  kOffPackageFocusedHover = 546,
  kOnPackageFocused = 547,
  kOffPackageFocused = 548,
  kOnId = 549,
  kOffId = 550,
  kOnIdDisabled = 551,
  kOffIdDisabled = 552,
  kOnIdFocusedHover = 553,
  kOffIdFocusedHover = 554,
  kOnIdHover = 555,
  kOffIdHover = 556,
  kOnIdFocused = 557,
  kOffIdFocused = 558,

  // Scale.
  kDialFile = 514,
  kNeedleFile = 515,
  kNeedleOverlayFile = 516,
  kStartAngle = 517,
  kEndAngle = 518,

  // Date and time pickers.
  kColumnWidth = 527,
  kColumnHeight = 528,
  kIncrementFile = 519,
  kIncrementFileHover = 521,
  kIncrementFileFocused = 522,
  kDecrementFile = 523,
  kDecrementFileHover = 525,
  kDecrementFileFocused = 526,
  kSetFile = 529,
  kSetFileHover = 531,
  kSetFileFocused = 532,
  kCancelFile = 533,
  kCancelFileHover = 535,
  kCancelFileFocused = 536,
  kIncrementPackage = 565,
  kIncrementPackageHover = 567,
  kIncrementPackageFocused = 568,
  kDecrementPackage = 569,
  kDecrementPackageHover = 571,
  kDecrementPackageFocused = 573,
  kSetPackage = 574,
  kSetPackageHover = 576,
  kSetPackageFocused = 577,
  kCancelPackage = 578,
  kCancelPackageHover = 580,
  kCancelPackageFocused = 581,
  kIncrementId = 582,
  kIncrementIdHover = 584,
  kIncrementIdFocused = 585,
  kDecrementId = 586,
  kDecrementIdHover = 588,
  kDecrementIdFocused = 589,
  kSetId = 590,
  kSetIdHover = 592,
  kSetIdFocused = 593,
  kCancelId = 594,
  kCancelIdHover = 596,
  kCancelIdFocused = 597,
};

enum class Orientation { kVertical = 0, kHorizontal = 1 };

// One attribute with its value: a number (or flag, colour, enumerator), a GUID, or the address of a
// record that outlives the list. Asked for another kind of value, it answers zero or null.
class ITEM_PROPERTY {
 public:
  constexpr ITEM_PROPERTY() = default;
  template <typename Number>
  requires std::integral<Number> || std::is_enum_v<Number>
  constexpr ITEM_PROPERTY(CONTROL_ATTRIBUTE id, Number number)
      : id_(id), number_(static_cast<int>(number)) {}
  constexpr ITEM_PROPERTY(CONTROL_ATTRIBUTE id, const EFI_GUID& guid) : id_(id), guid_(guid) {}
  template <typename Record>
  constexpr ITEM_PROPERTY(CONTROL_ATTRIBUTE id, const Record* record)
      : id_(id), record_(record), record_type_(&kTypeTag<Record>) {}

  constexpr CONTROL_ATTRIBUTE id() const { return id_; }
  constexpr int number() const { return number_; }
  constexpr bool flag() const { return number_ != 0; }
  constexpr gfx::Color color() const { return static_cast<gfx::Color>(number_); }
  constexpr uint16_t image_id() const { return static_cast<uint16_t>(number_); }
  constexpr Align align() const { return as<Align>(); }
  template <typename Enum>
  constexpr Enum as() const {
    return static_cast<Enum>(number_);
  }
  constexpr const EFI_GUID& guid() const { return guid_; }
  template <typename Record>
  const Record* record() const {
    return record_type_ == &kTypeTag<Record> ? static_cast<const Record*>(record_) : nullptr;
  }

 private:
  // Its address stands for the type.
  template <typename Record>
  static constexpr char kTypeTag = 0;

  CONTROL_ATTRIBUTE id_ = CONTROL_ATTRIBUTE::kNone;
  int number_ = 0;
  EFI_GUID guid_ = {};
  const void* record_ = nullptr;
  const char* record_type_ = nullptr;
};

using AttributeList = std::span<const ITEM_PROPERTY>;
