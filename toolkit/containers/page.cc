#include "toolkit/containers/page.h"

#include "toolkit/input/focus_chain.h"
#include "toolkit/screen.h"

namespace {

constexpr AnimationTiming kShowTiming = {.duration_ms = 400, .easing = EaseInCubic};

enum class ArrowUse { kMoveFocus, kIgnore, kPassUp };

ArrowUse UseOfArrow(NavigationMode mode, VIEW_ACTION arrow) {
  const bool up = arrow == VIEW_ACTION::kUp;
  if (!up && arrow != VIEW_ACTION::kDown) return ArrowUse::kMoveFocus;
  switch (mode) {
    case NavigationMode::kRing:
    case NavigationMode::kOpenEnded:
      return ArrowUse::kMoveFocus;
    case NavigationMode::kRingExitDown:
      return up ? ArrowUse::kIgnore : ArrowUse::kPassUp;
    case NavigationMode::kRingExitUp:
      return up ? ArrowUse::kPassUp : ArrowUse::kIgnore;
    case NavigationMode::kRingExitBoth:
      return ArrowUse::kPassUp;
    default:
      return ArrowUse::kIgnore;
  }
}

NavigationMode ToNavigationMode(const ITEM_PROPERTY& property) {
  const auto mode = property.as<NavigationMode>();
  const bool known = mode >= NavigationMode::kRing && mode <= NavigationMode::kTransparent;
  return known ? mode : NavigationMode::kRow;
}

// The next entry of the focus chain, going on from its other end.
CView* NextInChain(Direction direction) {
  const bool forward = direction == Direction::kForward;
  CView* next = GetFocusChain().Move(forward ? FocusMove::kNewer : FocusMove::kOlder);
  if (next != nullptr) return next;
  return GetFocusChain().Move(forward ? FocusMove::kOldest : FocusMove::kNewest);
}

}  // namespace

CPageContainer::CPageContainer(CView* parent)
    : CContainer(parent),
      show_animation_(GetView(), kShowTiming,
                      {.step = [this](double progress) { StepShowAnimation(progress); },
                       .end = [this] { EndShowAnimation(); }}) {
  SetRuntimeClass(kClass);
}

CPageContainer::~CPageContainer() {
  if (show_animation_.running()) PageSettledFlag = true;
}

void CPageContainer::ApplyAttributes(AttributeList attributes) {
  CContainer::ApplyAttributes(attributes);
  for (const ITEM_PROPERTY& property : attributes) {
    switch (property.id()) {
      case CONTROL_ATTRIBUTE::kNavigationMode:
        navigation_mode_ = ToNavigationMode(property);
        break;
      case CONTROL_ATTRIBUTE::kCloseTicks:
        close_timer_.Start(GetView(), property.number(), [this] { OnCloseTimer(); });
        break;
      case CONTROL_ATTRIBUTE::kClipChildren:
        GetView()->SetClipChildren(property.flag());
        ContentView()->SetClipChildren(property.flag());
        break;
      default:
        break;
    }
  }
}

void CPageContainer::OnCloseTimer() { Report({.kind = ITEM_EVENT_KIND::kTimer}); }

bool CPageContainer::OnKey(KEY_ACTION action) {
  if (action == KEY_ACTION::kHome) {
    FocusFirstItem();
    return true;
  }
  if (action == KEY_ACTION::kEnd && FocusLastEntry()) return true;
  const std::optional<Direction> direction =
      action == KEY_ACTION::kTab ? Direction::kForward : DirectionOfKey(action);
  if (direction && GiveFocus(NextInChain(*direction))) return true;
  return ReportKey(action);
}

bool CPageContainer::FocusLastEntry() {
  CView* last = GetFocusChain().Move(FocusMove::kNewestEnabled);
  const ViewPin pin(last);
  if (!GiveFocus(last)) return false;
  // A list around the entry scrolls to its end. A page would only start all this again.
  for (CView* view = last->FindOwnedAncestor(); view != nullptr; view = view->FindOwnedAncestor()) {
    if (view->GetOwnerAs<CPageContainer>() == nullptr && view->OnKey(KEY_ACTION::kEnd)) break;
  }
  return true;
}

bool CPageContainer::ReportKey(KEY_ACTION action) {
  ITEM_EVENT_KIND kind = ITEM_EVENT_KIND::kKey;
  if (action == KEY_ACTION::kEscape) kind = ITEM_EVENT_KIND::kCancel;
  if (action == KEY_ACTION::kSelect) kind = ITEM_EVENT_KIND::kActivate;
  return Report({.kind = kind, .key = action, .character = GetKeyChar()}).handled;
}

void CPageContainer::Notify(CONTROL_NOTIFY code) {
  if (GetView()->GetParent() == nullptr) return;
  if (navigation_mode_ == NavigationMode::kTransparent) return PassUp(code);
  if (const std::optional<Direction> direction = DirectionOfAction(code)) {
    return OnArrow(code, *direction);
  }

  const bool is_row = navigation_mode_ == NavigationMode::kRow;
  switch (code) {
    case CONTROL_NOTIFY::kTab:
      if (!is_row && !IsOutermost()) return PassUp(code);
      GiveFocus(FindNeighborInRing(Direction::kForward));
      break;
    case CONTROL_NOTIFY::kFocusEntered:
      RememberFocus();
      if (!is_row) GetView()->SelectInnermost();
      break;
    case CONTROL_NOTIFY::kDropDownClosed:
      GetView()->Invalidate();
      PassUp(code);
      break;
    default:
      break;
  }
}

void CPageContainer::OnArrow(VIEW_ACTION arrow, Direction direction) {
  const ArrowUse use = UseOfArrow(navigation_mode_, arrow);
  if (use == ArrowUse::kIgnore) return;
  if (use == ArrowUse::kPassUp) return PassUp(arrow);

  if (Wraps()) {
    GiveFocus(FindNeighborInRing(direction));
  } else if (!GiveFocus(FindNeighbor(direction)) &&
             navigation_mode_ != NavigationMode::kClosedRow) {
    PassUp(arrow);
  }
}

bool CPageContainer::Wraps() const {
  if (navigation_mode_ == NavigationMode::kRow) return false;
  if (navigation_mode_ != NavigationMode::kOpenEnded &&
      navigation_mode_ != NavigationMode::kClosedRow)
    return true;
  return IsOutermost();
}

bool CPageContainer::IsOutermost() const {
  const CScreenElement* screen = GetScreenElement();
  return screen != nullptr && GetView()->FindOwnedAncestor() == screen->page_layer();
}

void CPageContainer::StartShowAnimation(Transition transition) {
  StopShowAnimation();
  transition_ = transition;
  page_x_ = GetView()->GetX();
  GetView()->SetVisible(true);
  PageSettledFlag = false;
  show_animation_.StartAnimation();
}

void CPageContainer::StopShowAnimation() {
  if (!show_animation_.running()) return;
  show_animation_.Stop();
  EndShowAnimation();
}

void CPageContainer::StepShowAnimation(double progress) {
  CView* view = GetView();
  if (transition_ == Transition::kFadeOut) {
    view->SetAlpha(static_cast<uint8_t>(Interpolate(gfx::kOpaque, 0, progress)));
  } else {
    view->SetX(Interpolate(page_x_ + view->GetWidth(), page_x_, progress));
  }
}

void CPageContainer::EndShowAnimation() {
  if (transition_ == Transition::kFadeOut) {
    GetView()->SetVisible(false);
    GetView()->SetAlpha(gfx::kOpaque);
  } else {
    GetView()->SetX(page_x_);
  }
  PageSettledFlag = true;
}
