#include "app/items/navigation.h"

#include "app/items/tooltips.h"
#include "app/items/widgets.h"
#include "app/per_run.h"
#include "toolkit/elements/pointer_sprite.h"
#include "toolkit/input/focus_chain.h"
#include "toolkit/loop/input_manager.h"
#include "toolkit/loop/interval_timer.h"
#include "toolkit/overlay.h"

namespace {

struct Navigation {
  std::vector<Weak<ITEM_NODE>> in_sight;  // From the back to the front.
  Weak<ITEM_NODE> modal_popup;
  IntervalTimer page_timer;
  bool overlay_suspended = false;
};
PerRun<Navigation> navigation;

bool CoversScreen(const ITEM_NODE& tree) {
  return gfx::AlphaOf(tree.view()->GetBackgroundColor()) == gfx::kOpaque;
}

void RaiseTree(ITEM_NODE& tree) {
  std::vector<Weak<ITEM_NODE>>& trees = navigation->in_sight;
  std::erase_if(trees, [](const Weak<ITEM_NODE>& other) { return !other || !other->view(); });
  const auto first_hidden =
      CoversScreen(tree) ? trees.begin() : std::find(trees.begin(), trees.end(), &tree);
  for (auto other = first_hidden; other != trees.end(); ++other) {
    if (*other != &tree) (*other)->view()->SetVisible(false);
  }
  trees.erase(first_hidden, trees.end());
  trees.emplace_back(&tree);
  tree.view()->SetVisible(true);
  tree.view()->BringToFront();
}

// The on-screen keyboard steps aside for a popup and comes back with the page.
void ArrangeOverlay(const ITEM_NODE& tree, bool fresh) {
  const bool is_popup = tree.kind == ITEM_KIND::kPopupPage;
  if (IsOverlayActive()) {
    // In a popup that was already shown, the keyboard is that of one of its own fields.
    if (!is_popup || !fresh) return BringOverlayToFront();
    ToggleOverlay();
    navigation->overlay_suspended = true;
  } else if (!is_popup && std::exchange(navigation->overlay_suspended, false)) {
    ToggleOverlay();
  }
}

void LeaveCurrentTree() {
  CommitPendingEdit();
  if (CurrentTree && CurrentTree == CurrentPage.get() && FocusedItem() != nullptr) {
    CurrentItem = FocusedItem();
  }
  GetInputManager().ResetPointerCapture();
  ClearFocusChains();
  SetPointerShape(PointerShape::kArrow);
}

}  // namespace

void ShowItemTree(ITEM_NODE* tree, ITEM_SOURCE* focus) {
  if (tree == nullptr) return;
  const Ref<ITEM_NODE> keep_tree(tree);
  const Ref<ITEM_SOURCE> keep_focus(focus);
  HideTooltip();
  const bool fresh = CurrentTree != tree || tree->view() == nullptr;
  if (fresh) LeaveCurrentTree();

  CurrentTree = tree;
  if (fresh) RegisterFocusableItems(*tree);
  UpdateItems(*tree);
  RaiseTree(*tree);
  navigation->page_timer.Start(tree->view(), IntervalTimer::kTicksPerSecond);

  const ITEM_NODE* wanted = FindItemBySource(focus, *tree);
  if (wanted != nullptr && wanted != tree && focus != FocusedItem()) FocusItem(*wanted);
  tree->source->OnShown();
  GetFocusChain().EnsureFocus();
  ArrangeOverlay(*tree, fresh);
}

void ShowAsCurrentPage(ITEM_NODE* page, ITEM_SOURCE* focus) {
  if (page == nullptr) return;
  CurrentPage = page;
  ShowItemTree(page, focus);
  CurrentItem = FocusedItem();
}

void ReturnToCurrentPage() {
  const bool already_there = CurrentTree == CurrentPage.get();
  ShowItemTree(CurrentPage.get(), already_there ? nullptr : CurrentItem.get());
}

void RunModalPopup(ITEM_NODE& popup, ITEM_SOURCE* focus) {
  const Weak<ITEM_NODE> tree_before = CurrentTree;
  const Weak<ITEM_SOURCE> focus_before = FocusedItem();
  ShowItemTree(&popup, focus);

  const Weak<ITEM_NODE> outer_popup = std::exchange(navigation->modal_popup, &popup);
  const bool was_modal = std::exchange(ModalActiveFlag, true);
  GetInputManager().ForgetLeftButton();
  GetInputManager().RunModalLoop();
  ModalActiveFlag = was_modal;
  navigation->modal_popup = outer_popup;

  if (tree_before) {
    ShowItemTree(tree_before.get(), focus_before.get());
  } else {
    ReturnToCurrentPage();
  }
}

void ClosePopup() {
  if (!ModalActiveFlag) return ReturnToCurrentPage();
  ITEM_NODE* modal = navigation->modal_popup.get();
  // A box that does not wait may lie on the modal one.
  if (modal != nullptr && CurrentTree != modal) return ShowItemTree(modal);
  GetInputManager().ExitModalLoop = true;
}

void RefreshOpenPages() {
  for (const Weak<ITEM_NODE>& tree : std::vector(navigation->in_sight)) {
    if (tree && tree->view() != nullptr) UpdateItems(*tree.get());
  }
}

ITEM_SOURCE* FocusedItem() {
  const CView* view = GetFocusChain().current();
  const CControl* control = view != nullptr ? view->GetControl() : nullptr;
  return control != nullptr ? static_cast<ITEM_SOURCE*>(control->GetItem()) : nullptr;
}

bool FocusItem(const ITEM_NODE& node) {
  if (node.view() == nullptr) return false;
  const Ref<CView> target = CView::FindFocusableForward(node.view());
  if (!target || !target->IsWithin(node.view())) return false;
  SetKeyboardFocus(target.get());
  if (GetFocusChain().current() == target.get()) {
    RunDeferredCalls();  // The rows have to be in their final places first.
    CurrentFocusView = target;
    target->PostAction(VIEW_ACTION::kShowFocus);
  }
  return true;
}

void CommitPendingEdit() {
  const ITEM_SOURCE* item = FocusedItem();
  if (item == nullptr || item->node() == nullptr) return;
  // Focusing the current view unfocuses it first.
  if (item->node()->kind == ITEM_KIND::kEditBox) SetKeyboardFocus(GetFocusChain().current());
}

void LeaveSetup() { GetInputManager().ExitMainLoop = true; }
