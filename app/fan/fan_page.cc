/*
 * Builds the fan page and connects its controls to one curve editor for each fan. The editors hold
 * the page's state: handlers change the shown one through Editor(), and RefreshFanPage then brings
 * buttons, check box and greying into line with it. Profile, drive type and Apply go through
 * ApplyCurrentFan at once, whereas moved points and the fan-off box wait for Apply. OpenFanPageKey
 * sets the order everything depends on: sync the variables, build the items, create their widgets,
 * load the editors, and only then show the page.
 */
#include "app/fan/fan_page.h"

#include "app/fan/curve_editor.h"
#include "app/fan/fan_graph.h"
#include "app/fan/fan_settings.h"
#include "app/items/navigation.h"
#include "app/items/widgets.h"
#include "app/kit/popup.h"
#include "app/lumo/status_cards.h"
#include "app/per_run.h"
#include "app/session/hot_keys.h"
#include "app/session/main_setup.h"
#include "platform/firmware.h"
#include "toolkit/widgets/check_box.h"
#include "toolkit/widgets/toggle.h"

namespace {

constexpr size_t kFanCount = std::size(kFanHeaders);

struct Profile {
  FanMode mode;
  EFI_STRING_ID name;
};

// The order of the buttons on the page. Their tags come from the mode's number, so reordering the
// rows is harmless.
constexpr Profile kProfiles[] = {{FanMode::kStandard, STR_FAN_STANDARD},
                                 {FanMode::kSilent, STR_FAN_SILENT},
                                 {FanMode::kTurbo, STR_FAN_TURBO},
                                 {FanMode::kFullSpeed, STR_FAN_FULL_SPEED},
                                 {FanMode::kManual, STR_FAN_MANUAL}};

// The last three are followed by one tag for each further fan or mode.
enum : ItemTag { kFanOffBox = 1, kFanButtons = 10, kEditors = 20, kProfileButtons = 30 };

struct FanPage {
  Ref<ITEM_NODE> root;
  size_t fan = 0;  // The one that is shown.
};
PerRun<FanPage> page;

// Takes a base tag plus a fan's index or a mode's number: the second fan's editor is 20 + 1. The
// bases are ten apart, so an eleventh fan's button would get the first editor's tag. The tag has
// to exist in the tree, since the result is dereferenced at once.
ITEM_NODE& Node(size_t tag) { return *FindItemByTag(*page->root, static_cast<ItemTag>(tag)); }
ITEM_NODE& ProfileButton(FanMode mode) { return Node(kProfileButtons + static_cast<size_t>(mode)); }

// Works only once CreateItemWidgets has run, as it dereferences the item's widget.
CAerixCurveEditor& FindCurveEditor(size_t fan) {
  return *Node(kEditors + fan).WidgetAs<CAerixCurveEditor>();
}
CAerixCurveEditor& Editor() { return FindCurveEditor(page->fan); }

// --- Showing the state ---

constexpr ITEM_PROPERTY_TEMPLATE kUnchosen[] = {
    Fill(theme::kPopup),       HoverFill(theme::kButton),     FocusFill(theme::kButton),
    Outline(theme::kHairline), HoverOutline(theme::kOutline), TextColor(theme::kSoftText)};
// Sets the same attributes as kUnchosen. One set on only one side would stay behind when
// ShowChosen switches a button.
constexpr ITEM_PROPERTY_TEMPLATE kChosen[] = {
    Fill(theme::kChosen),    HoverFill(theme::kChosen),    FocusFill(theme::kChosen),
    Outline(theme::kChosen), HoverOutline(theme::kChosen), TextColor(theme::kText)};

void ShowChosen(ITEM_NODE& button, bool chosen) {
  if (chosen) {
    ApplyItemProperties(button, {kChosen});
  } else {
    ApplyItemProperties(button, {kUnchosen});
  }
  button.MarkDirty(ITEM_DIRTY::kText);
}

void RefreshFanPage() {
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    ShowChosen(Node(kFanButtons + fan), fan == page->fan);
  }
  for (const Profile& profile : kProfiles) {
    // Asks the shown fan's editor rather than the stored settings, so the page follows what has
    // just been chosen.
    const bool chosen = profile.mode == Editor().record().mode;
    const uint16_t mark = chosen ? IMG_RADIO_CHOSEN : IMG_RADIO;
    ApplyItemProperties(ProfileButton(profile.mode), {Icon(mark, mark)});
    ShowChosen(ProfileButton(profile.mode), chosen);
  }
  // The box shows the edited value, which may not have been applied yet.
  Node(kFanOffBox).WidgetAs<CCheckBoxControl>()->SetChecked(Editor().fan_off());
  UpdateItems(*page->root);
}

// The control that was just used may be greyed by now.
void FocusProfileButton() {
  // Refreshing first settles which controls are greyed. After Apply or Undo the edited curve
  // equals the saved one, so both buttons are disabled; the focus moves to the current profile,
  // which stays usable.
  RefreshFanPage();
  FocusItem(ProfileButton(Editor().record().mode));
}

CONTROL_STATE UndoApplyState() { return EnabledIf(Editor().IsManualCurveChanged()); }
CONTROL_STATE FanTypeState() { return ShownIf(Editor().record().layout != FanType::kFixedPwm); }

// Hidden along with the drive type, and greyed unless this fan can stop and the profile is Manual.
CONTROL_STATE FanOffState() {
  if (FanTypeState() == CONTROL_STATE::kHidden) return CONTROL_STATE::kHidden;
  return EnabledIf(Editor().record().can_stop && Editor().IsManual());
}

// --- What the controls do ---

void LoadAllEditors() {
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    // Replaces the edits of every fan, not just those of the one shown.
    FindCurveEditor(fan).LoadRecord(LiveFanRecord(kFanHeaders[fan].id));
  }
}

// Drops what was edited and not applied.
void LoadCurves(FanType type, FanMode mode) {
  // A copy, because LoadRecord below replaces the record it comes from.
  const FanId fan = Editor().record().fan;
  LoadFanPresetCurves(fan, type);
  // Fetched after the preset call for the new type. Type and mode are then set in this copy only;
  // they reach the fan when ApplyCurrentFan hands them to ApplyFanProfile.
  FAN_CURVE_RECORD record = LiveFanRecord(fan);
  record.layout = type;
  record.mode = mode;
  Editor().LoadRecord(record);
}

void ApplyCurrentFan() {
  const CAerixCurveEditor& editor = Editor();
  const FAN_CURVE_RECORD& record = editor.record();
  // The points come from the editor and not from the record, whose Manual curve is still the one
  // that was loaded. They are passed for the other modes as well.
  ApplyFanProfile(record.fan, record.mode, editor.GetCurvePoints(), record.layout,
                  editor.fan_off());
  DrawFanGraphs();
}

void OnFanSelect(size_t fan) {
  // Has to change first, as everything after it works through Editor(). The fan left behind keeps
  // its unapplied edits in its own editor.
  page->fan = fan;
  FocusProfileButton();
}

void OnApplyButton() {
  // Saving before the refresh makes the edited and saved curves equal, which greys Undo and Apply.
  Editor().SaveCurvePoints();
  ApplyCurrentFan();
  FocusProfileButton();
}

void OnUndoButton() {
  Editor().RestoreCurvePoints();
  FocusProfileButton();
}

// Takes effect without Apply. Choosing Manual again also reloads its curve and so discards moved
// points.
void OnProfileButton(FanMode mode) {
  LoadCurves(Editor().record().layout, mode);
  OnApplyButton();
}

void OnFanTypeToggle(const ItemEvent& event) {
  LoadCurves(event.number != 0 ? FanType::kPwm : FanType::kDc, Editor().record().mode);
  // Comes after LoadCurves, which would bring back the record's value, and before OnApplyButton,
  // so that the cleared box is saved and applied along with the new type.
  Editor().SetFanOff(false);
  OnApplyButton();
}

// Only an edit, which Undo can take back. A plain refresh leaves the focus on the box, so it can
// be toggled again.
void OnFanOffCheckBox() {
  Editor().SetFanOff(!Editor().fan_off());
  RefreshFanPage();
}

void OnOptimizeAllButton() {
  // A null handle asks UEFI for a new one. The protocol carries no interface: its being installed
  // is the whole request.
  EFI_HANDLE request = nullptr;
  InstallProtocol(request, FAN_OPTIMIZE_REQUEST_PROTOCOL, nullptr);
  SyncFanVariables();
  DrawFanGraphs();
  // Comes after SyncFanVariables so that the editors are filled from the synced state. Unapplied
  // edits of all fans are lost.
  LoadAllEditors();
  FocusProfileButton();
}

// --- The page ---

// Between the header and the footer of the page below.
constexpr PopupLayout kLayout = {.top = 80, .height = 628, .left = 32, .width = 960};
constexpr int kCardsTop = kLayout.content_top() + 40;
constexpr int kCardsHeight = kLayout.buttons_top() - 16 - kCardsTop;
constexpr int kPadding = 14;
constexpr int kListWidth = 208;
// The two cards and a gap of 12 fill the popup: 960 - 208 - 12 = 740.
constexpr int kCurveCardWidth = kLayout.width - kListWidth - 12;
constexpr int kChoiceHeight = 48;
constexpr int kChoiceGap = 8;
// Leaves room on the left for the percent labels, which AddGraphGrid makes 44 wide and sets 6 away
// from the graph.
constexpr int kGraphX = 56;
constexpr int kGraphY = 112;

// One of a set, of which ShowChosen marks one.
constexpr ITEM_PROPERTY_TEMPLATE kChoice[] = {kUnchosen,
                                              Frame(theme::kCornerRadius),
                                              FontSize(theme::kBodySize),
                                              Set(Attr::kIconLayout, IconLayout::kLeft),
                                              Set(Attr::kIconSize, 28),
                                              FocusOutline(theme::kAccent),
                                              HoverText(theme::kText),
                                              FocusText(theme::kText)};

ITEM_TEMPLATE BuildFanList() {
  constexpr int kWidth = kListWidth - 2 * kPadding;
  constexpr int kPitch = kChoiceHeight + 36;
  constexpr int kButtonY = kCardsHeight - kPadding - theme::kButtonHeight;
  constexpr int kHintHeight = 52;
  ITEM_TEMPLATE card = PageItem({kCard, Box(kLayout.left, kCardsTop, kListWidth, kCardsHeight)});
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    // One fan takes 84: the button's 48 and 36 for the speed below it. The first button is at 14,
    // the second at 98.
    const int y = kPadding + static_cast<int>(fan) * kPitch;
    // The handlers capture the index by value, as they run long after the loop has ended. The
    // speed is a function and not a fixed text, so it can be read anew while the page is open.
    card.Holding({
        ButtonItem(kFanHeaders[fan].name, [fan] { OnFanSelect(fan); },
                   {kChoice, Icon(IMG_FAN_CHOICE, IMG_FAN_CHOICE),
                    Box(kPadding, y, kWidth, kChoiceHeight)})
            .Tag(kFanButtons + static_cast<ItemTag>(fan)),
        TextItem([fan] { return GetBoardInfoText(kFanHeaders[fan].speed_text); },
                 {kCaptionText, Box(kPadding + 33, y + kChoiceHeight + 4, kWidth - 33, 18)}),
    });
  }
  // Placed upwards from the card's bottom edge, so a further fan lengthens the list above without
  // moving these.
  return card.Holding({
      ColorItem(theme::kHairline, {Box(kPadding, kButtonY - kHintHeight - 20, kWidth, 1)}),
      TextItem(STR_OPTIMIZE_ALL_HINT,
               {kCaptionText, Box(kPadding, kButtonY - kHintHeight - 10, kWidth, kHintHeight)}),
      ButtonItem(STR_OPTIMIZE_ALL, OnOptimizeAllButton,
                 {kPushButton, At(kPadding, kButtonY), Width(kWidth)}),
  });
}

void AddProfileButtons(ITEM_TEMPLATE& card) {
  // The last button has no gap after it, so one gap is added before dividing: (740 - 28 + 8) / 5 =
  // 144. Buttons of 136 with gaps of 8 then fill the 712 between the paddings exactly.
  constexpr int kPitch = (kCurveCardWidth - 2 * kPadding + kChoiceGap) / std::ssize(kProfiles);
  int x = kPadding;
  for (const Profile& profile : kProfiles) {
    card.Holding({ButtonItem(profile.name, [mode = profile.mode] { OnProfileButton(mode); },
                             {kChoice, Box(x, kPadding, kPitch - kChoiceGap, kChoiceHeight)})
                      .Tag(kProfileButtons + static_cast<ItemTag>(profile.mode))});
    x += kPitch;
  }
}

void AddCurveEditor(ITEM_TEMPLATE& card, size_t fan) {
  using Graph = CAerixCurveEditor;
  // The editor's box is a margin larger on each side, so that its graph, drawn one margin in,
  // falls exactly on the grid. The editors of all fans share this place, and their state hides all
  // but the shown one. Their kActivate leads to RefreshFanPage, which enables Undo and Apply after
  // a move.
  card.Holding({ITEM_TEMPLATE(ITEM_KIND::kCurveEditor,
                              {Box(kGraphX - Graph::kMargin, kGraphY - Graph::kMargin,
                                   Graph::kGraphWidth + 2 * Graph::kMargin,
                                   Graph::kGraphHeight + 2 * Graph::kMargin)})
                    .Tag(kEditors + static_cast<ItemTag>(fan))
                    .Focusable(true)
                    .State([fan] {
                      return fan == page->fan ? EnabledIf(Editor().IsManual())
                                              : CONTROL_STATE::kHidden;
                    })
                    .OnActivate(RefreshFanPage)});
}

void AddSideColumn(ITEM_TEMPLATE& card) {
  // Starts 32 to the right of the graph, at 583, which leaves a width of 150 in the card.
  constexpr int kX = kGraphX + CAerixCurveEditor::kGraphWidth + 32;
  constexpr int kWidth = kCurveCardWidth - kX - kPadding / 2;
  constexpr int kTypeY = kGraphY + 84;
  constexpr int kBoxY = kTypeY + 76;
  card.Holding({
      TextItem(STR_LUMO_CPU_TEMPERATURE, {kCaptionText, Box(kX, kGraphY - 4, kWidth, 18)}),
      TextItem([] { return GetBoardInfoText(BoardChannel::kCpuTemperature); },
               {kBodyText, FontSize(theme::kDisplaySize), TextColor(theme::kAccent),
                Box(kX, kGraphY + 16, kWidth, 32)}),
      TextItem(STR_FAN_DRIVE_TYPE, {kCaptionText, Box(kX, kTypeY - 4, kWidth, 18)})
          .State(FanTypeState),
      ITEM_TEMPLATE(ITEM_KIND::kToggle, {kToggle, At(kX, kTypeY + 20),
                                         Set(Attr::kToggleLabelMode, ToggleLabels::kPwmDc)})
          .Data(BOUND_VALUE_TYPE::kBoolean,
                [] { return BoundValue::Number(Editor().record().layout == FanType::kPwm); })
          .State(FanTypeState)
          .OnValue(OnFanTypeToggle),
      ITEM_TEMPLATE(ITEM_KIND::kCheckBox,
                    {Box(kX, kBoxY, theme::kIconSize, theme::kIconSize), Picture(IMG_CHECK_BOX),
                     Set(Attr::kImageIdHover, IMG_CHECK_BOX_CHECKED),
                     Set(Attr::kImageIdFocused, IMG_CHECK_BOX_HOVER),
                     Set(Attr::kImageIdFocusedHover, IMG_CHECK_BOX_CHECKED_HOVER)})
          .Tag(kFanOffBox)
          .State(FanOffState)
          .OnActivate(OnFanOffCheckBox),
      TextItem(STR_FAN_MAY_STOP, {kBodyText, Box(kX + 26, kBoxY - 11, kWidth - 26, 40)})
          .State(FanOffState),
  });
}

ITEM_TEMPLATE BuildCurveCard() {
  constexpr uint32_t kGridStep = 10;
  ITEM_TEMPLATE card = PageItem(
      {kCard, Box(kLayout.right() - kCurveCardWidth, kCardsTop, kCurveCardWidth, kCardsHeight)});
  AddProfileButtons(card);
  // Takes its size from the same constants as the editors. With another size the curves would no
  // longer agree with the labels.
  AddGraphGrid(card, kGraphX, kGraphY, CAerixCurveEditor::kGraphWidth,
               CAerixCurveEditor::kGraphHeight, kGridStep);
  for (size_t fan = 0; fan < kFanCount; ++fan) AddCurveEditor(card, fan);
  AddSideColumn(card);
  return card.Holding({
      TextItem(STR_FAN_CURVE_HINT,
               {kCaptionText, Box(kPadding, kCardsHeight - 36, kCurveCardWidth - 2 * kPadding, 20)})
          .State([] { return ShownIf(Editor().IsManual()); }),
  });
}

// The timer updates the items so that speeds and temperature stay current. It looks up page->root
// when it fires, by which time OpenFanPageKey has stored the tree.
Ref<ITEM_NODE> BuildFanPage() {
  return PopupItem(kLayout, STR_FAN_PAGE_TITLE)
      .OnTimer([] { UpdateItems(*page->root); })
      .Holding({
          TextItem(STR_FAN_PAGE_HELP, {kParagraph, FontSize(theme::kHelpSize),
                                       TextColor(theme::kSoftText), kLayout.Line(-6, 36)}),
          BuildFanList(),
          BuildCurveCard(),
          ButtonItem(STR_UNDO, OnUndoButton, {kPushButton, kLayout.Button(0, 3)})
              .State(UndoApplyState),
          ButtonItem(STR_APPLY, OnApplyButton, {kPushButton, kLayout.Button(1, 3)})
              .State(UndoApplyState),
          ButtonItem(STR_FAN_PAGE_EXIT, ReturnToCurrentPage, {kPushButton, kLayout.Button(2, 3)}),
      });
}

}  // namespace

// Each opening builds a new page, so it starts with the first fan and without earlier unapplied
// edits.
void OpenFanPageKey() {
  if (!IsModeShown()) return;
  SyncFanVariables();
  *page = {BuildFanPage()};
  // The items ask the editors for their state, so these have to be there first.
  CreateItemWidgets(*page->root);
  // Needs the widgets created just above, since it finds each editor through its item.
  LoadAllEditors();
  ShowItemTree(page->root.get());
  FocusProfileButton();
}
