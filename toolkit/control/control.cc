/*
 * Gives controls their shared behaviour: applying attributes to style and view, choosing a look
 * from state, pointer and focus, reporting events, and scrolling content. Focus news climbs by
 * posted notifications: the focused control names itself in CurrentFocusView, and a container that
 * remembers the focus puts itself there in turn and posts again. Animated scrolling keeps its
 * start and goal in scroll_, which StepScroll reads at each step, so one control runs one such
 * scroll at a time.
 */
#include "toolkit/control/control.h"

#include "toolkit/elements/pointer_sprite.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/input/focus_chain.h"
#include "toolkit/loop/input_manager.h"

namespace {

constexpr AnimationTiming kScrollTiming = {.duration_ms = 100, .easing = EaseInCubic};

// Read in both directions with the first match winning, so each key and each action should appear
// once. The vertical list dereferences the result for its navigation codes and depends on their
// entries.
constexpr struct {
  KEY_ACTION key;
  VIEW_ACTION action;
} kNavigationKeys[] = {
    {KEY_ACTION::kLeft, VIEW_ACTION::kLeft},     {KEY_ACTION::kRight, VIEW_ACTION::kRight},
    {KEY_ACTION::kUp, VIEW_ACTION::kUp},         {KEY_ACTION::kDown, VIEW_ACTION::kDown},
    {KEY_ACTION::kPageUp, VIEW_ACTION::kPageUp}, {KEY_ACTION::kPageDown, VIEW_ACTION::kPageDown},
    {KEY_ACTION::kHome, VIEW_ACTION::kHome},     {KEY_ACTION::kEnd, VIEW_ACTION::kEnd},
    {KEY_ACTION::kTab, VIEW_ACTION::kTab},
};

int PositionAlong(const CView* view, Orientation axis) {
  return axis == Orientation::kVertical ? view->GetY() : view->GetX();
}

// How far the content must move to bring `item` to an edge of the viewport.
int ScrollDistance(const CView* item, const CView* viewport, int margin, Orientation axis,
                   ScrollEdge edge) {
  // Screen coordinates make the distance independent of how deeply the item is nested within the
  // content.
  const gfx::IRect from = item->GetScreenRect();
  const gfx::IRect to = viewport->GetScreenRect();
  const bool vertical = axis == Orientation::kVertical;
  // A viewport top of 100, an item top of 60 and a margin of 10 give +50, which puts the item at
  // 110. At the other edge, bottoms of 400 and 450 give -50 - 10 = -60, and the item ends at 390.
  if (edge == ScrollEdge::kStart) {
    return (vertical ? to.top - from.top : to.left - from.left) + margin;
  }
  return (vertical ? to.bottom - from.bottom : to.right - from.right) - margin;
}

}  // namespace

std::optional<VIEW_ACTION> ViewActionOfKey(KEY_ACTION key) {
  for (const auto& entry : kNavigationKeys) {
    if (entry.key == key) return entry.action;
  }
  return std::nullopt;
}

std::optional<KEY_ACTION> KeyOfViewAction(VIEW_ACTION action) {
  for (const auto& entry : kNavigationKeys) {
    if (entry.action == action) return entry.key;
  }
  return std::nullopt;
}

CControl::CControl(CView* parent)
    : CControlBase(parent),
      move_animation_(GetView(), kScrollTiming,
                      {.step = [this](double progress) { StepScroll(progress); }}) {
  CView* view = GetView();
  view->SetAcceptsPointer(true);
  // Border and fill start switched off; kDrawBorder and kDrawFill in an attribute list switch them
  // on.
  view->SetDrawBorder(false);
  view->SetDrawFill(false);
}

void CControl::ApplyAttributes(AttributeList attributes) {
  // The font key and these image files do not carry over from an earlier list: a list that leaves
  // them out clears them.
  style_.font_key.reset();
  for (const Look look : {Look::kNormal, Look::kFocused, Look::kHover, Look::kFocusedHover}) {
    style_.images[look].file.reset();
  }
  for (const ITEM_PROPERTY& property : attributes) {
    // The view has the image given last at hand; whether it shows one is up to the control's class.
    const ImageSource* image = style_.Apply(property);
    // Each configured image replaces the one before it, so the order of the list decides which key
    // the view ends up with.
    if (image != nullptr && image->configured()) GetView()->SetImage(image->key());
    ApplyToView(property);
  }
}

void CControl::ApplyToView(const ITEM_PROPERTY& property) {
  using enum CONTROL_ATTRIBUTE;
  CView* view = GetView();
  // clang-format off
  switch (property.id()) {
    case kX:                return view->SetX(property.number());
    case kY:                return view->SetY(property.number());
    case kWidth:            return view->SetWidth(property.number());
    case kHeight:           return view->SetHeight(property.number());
    case kMarginX:          return SetContentInsetX(property.number());
    case kMarginY:          return SetContentInsetY(property.number());
    case kTextColor:        return view->SetForegroundColor(property.color());
    case kBackground:       return view->SetBackgroundColor(property.color());
    // The number is cut to its low eight bits, so 255 is the largest value that arrives unchanged;
    // 256 would become 0.
    case kAlpha:            return view->SetAlpha(property.as<uint8_t>());
    case kFitHeight:        return view->SetFitHeight(property.flag());
    case kFitWidth:         return view->SetFitWidth(property.flag());
    case kFitBoth:          return view->SetFitBoth(property.flag());
    case kFocusable:        return view->SetCanFocus(property.flag());
    case kSelectionEnabled: return view->SetSelectionEnabled(property.flag());
    case kDrawFill:         return view->SetDrawFill(property.flag());
    case kDrawBorder:       return view->SetDrawBorder(property.flag());
    case kDrawShadow:       return view->SetDrawShadow(property.flag());
    case kDelegateKeys:     return view->SetDelegateKeys(property.flag());
    case kPinned:           return view->SetUserFlag(property.flag());
    // SetFrameShape takes both measures at once, so each of these two cases hands back the current
    // value of the other to preserve it.
    case kCornerRadius:     return SetFrameShape(frame().inset, property.number());
    case kFrameInset:       return SetFrameShape(property.number(), frame().corner_radius);
    default:                return;
  }
  // clang-format on
}

void CControl::ApplyFont(CTextLabel* label) const {
  // An unset key or a size of 0 leaves the label's own choice in place.
  if (style_.font_key) label->EditStyle().font_key = style_.font_key;
  if (style_.font_size != 0) label->EditStyle().font_size = style_.font_size;
}

// Only kHidden takes the view off the screen; a disabled control stays visible.
void CControl::SetState(CONTROL_STATE state) {
  state_ = state;
  GetView()->SetEnabled(IsEnabled());
  GetView()->SetVisible(state != CONTROL_STATE::kHidden);
}

void CControl::SetShowDisabled(bool show) {
  show_disabled_ = show;
  ApplyStateLook();
}

Look CControl::GetLook() const {
  // Disabled outranks pointer and focus, so a control that is disabled under the pointer shows no
  // hover look.
  if (state_ == CONTROL_STATE::kDisabled) return Look::kDisabled;
  if (pointer_over_) return focused_ ? Look::kFocusedHover : Look::kHover;
  return focused_ ? Look::kFocused : Look::kNormal;
}

void CControl::ApplyStateColors() {
  const Look look = GetLook();
  // A colour that tests false counts as not given for this look, and the colour set earlier stays.
  if (const gfx::Color color = style_.border_colors[look]) SetBorderColor(color);
  if (const gfx::Color color = style_.fill_colors[look]) SetFillColor(color);
}

void CControl::RefreshFocusable() {
  if (GetView()->GetCanFocus()) SetFocusable(GetView(), IsEnabled());
}

// Returns the event unchanged whether or not a callback is set, so a caller can report and return
// in one statement.
ItemEvent CControl::Report(ItemEvent event) {
  if (!item_callback_) return event;
  // The receiver may give the control another item or another callback.
  const ViewPin pin(GetView());
  // The copies and the pin last until the call returns, so replacing item_ or item_callback_
  // during it does not affect the arguments in use.
  const Ref<ControlItem> item = item_;
  const ItemCallback callback = item_callback_;
  callback(item.get(), event);
  return event;
}

bool CControl::OnKey(KEY_ACTION action) {
  const std::optional<VIEW_ACTION> view_action = ViewActionOfKey(action);
  // A key found in the table counts as handled once its action is posted, whatever the action
  // leads to. Other keys return false.
  if (view_action) GetView()->PostAction(*view_action);
  return view_action.has_value();
}

char16_t CControl::GetKeyChar() { return GetInputManager().CurrentKey().character; }

uint16_t CControl::GetKeyScanCode() { return GetInputManager().CurrentKey().scan_code; }

void CControl::OnFocusIn() {
  focused_ = true;
  // The flag and the current view are set before the notification is posted, so its receiver finds
  // both up to date.
  CurrentFocusView = GetView();
  GetView()->PostAction(CONTROL_NOTIFY::kFocusEntered);
}

void CControl::OnFocusOut() {
  focused_ = false;
  GetView()->PostAction(CONTROL_NOTIFY::kFocusLeft);
}

void CControl::RememberFocus() {
  // The order matters: the child must be taken from CurrentFocusView before this view replaces it,
  // or the view would become its own active child. With a button in a list in a page, the list
  // remembers the button, and the page, if it does the same, remembers the list.
  GetView()->SetActiveChild(CurrentFocusView.get());
  CurrentFocusView = GetView();
  GetView()->PostAction(CONTROL_NOTIFY::kFocusEntered);
}

void CControl::OnPointerEnter(const PointerInput&) {
  // A repeated enter without a leave in between stops here, so the notification is posted once for
  // each visit of the pointer.
  if (std::exchange(pointer_over_, true)) return;
  GetView()->PostAction(CONTROL_NOTIFY::kPointerEntered);
  if (CanReport()) SetPointerShape(PointerShape::kHand);
}

void CControl::OnPointerLeave(const PointerInput&) {
  pointer_over_ = false;
  GetView()->PostAction(CONTROL_NOTIFY::kPointerLeft);
  if (CanReport()) SetPointerShape(PointerShape::kArrow);
}

void CControl::Notify(CONTROL_NOTIFY code) {
  // Only these three codes are posted again from this control's view; others end here unless a
  // derived class handles them.
  if (code == VIEW_ACTION::kShowFocus || code == CONTROL_NOTIFY::kFocusEntered ||
      code == CONTROL_NOTIFY::kFocusLeft) {
    GetView()->PostAction(code);
  }
}

void CControl::ScrollItemIntoView(CView* content, const CView* item, const CView* viewport,
                                  int margin, Orientation axis, ScrollEdge edge) {
  // A key that repeats faster than the scroll gathers speed would never get the content moving.
  FinishScrolling();
  // Must be read after the finish above, which can move the content. The distance is measured from
  // the same resting place: from -100 with a distance of -60, the goal is -160.
  const int from = PositionAlong(content, axis);
  scroll_ = {content, axis, from, from + ScrollDistance(item, viewport, margin, axis, edge)};
  move_animation_.StartAnimation();
}

void CControl::ScrollItemIntoViewAt(CView* content, const CView* item, const CView* viewport,
                                    int margin, ScrollEdge edge) {
  // The old scroll is dropped where it stands, not completed. The distance is measured from that
  // place, so the item still lands at the edge, without animation.
  move_animation_.Stop();
  content->SetY(content->GetY() +
                ScrollDistance(item, viewport, margin, Orientation::kVertical, edge));
}

void CControl::FinishScrolling() {
  // With no scroll running, scroll_ still describes the last one. Stepping to its end again would
  // undo any position set since, such as a page turn.
  if (!move_animation_.running()) return;
  move_animation_.Stop();
  // Stopping alone would leave the content between two positions; the step at full progress puts
  // it at the goal.
  StepScroll(1);
}

void CControl::StepScroll(double progress) {
  CView* content = scroll_.content.get();
  // With no content view to move, a step does nothing.
  if (content == nullptr) return;
  const int position = Interpolate(scroll_.from, scroll_.to, progress);
  scroll_.axis == Orientation::kVertical ? content->SetY(position) : content->SetX(position);
}
