#include "forms/text/setup_app.h"

#include <algorithm>

#include "core/form_tables.h"
#include "core/state.h"
#include "forms/actions.h"
#include "forms/changes.h"
#include "forms/conditions.h"
#include "forms/text/click_zone.h"
#include "forms/text/key_binding.h"
#include "forms/text/tab_strip.h"

std::unique_ptr<TuiSetupApp> TextSetupApp;

namespace {

TextSetupCalls calls_in_use = {};

}  // namespace

const TextSetupCalls& TextSetupCallsInUse() { return calls_in_use; }

TuiSetupApp::TuiSetupApp(const TextSetupCalls& calls) {
  TextSetupActive = true;
  calls_in_use = calls;
  for (const HOT_KEY_ENTRY& entry : calls.hot_keys) {
    shortcuts_.push_back(std::make_unique<TuiKeyBinding>(entry));
  }
  for (const CLICK_ZONE_ENTRY& entry : ClickZones()) {
    shortcuts_.push_back(std::make_unique<TuiClickZone>(*this, entry));
  }
  FollowFormChanges();
}

TuiPageView* TuiSetupApp::ViewOf(PageNumber page) const {
  return page < views_.size() ? views_[page].get() : nullptr;
}

void TuiSetupApp::FollowFormChanges() {
  bool changed = false;
  views_.resize(FormPageTable.size());
  for (const FORM_PAGE& page : FormPageTable) {
    std::unique_ptr<TuiPageView>& view = views_[page.number];
    if (page.IsLive() == (view != nullptr) && (!view || view->IsUpToDate())) continue;
    changed = true;
    if (!page.IsLive()) {
      view.reset();
    } else if (view) {
      view->Reload();
    } else {
      view = std::make_unique<TuiPageView>(page);
    }
  }
  if (!changed) return;

  repaint_ = true;
  // Its tabs and its links to drivers' pages depend on the other pages.
  if (TuiPageView* view = CurrentView()) return view->Reload();
  const auto first = std::ranges::find_if(FormPageTable, HasTab);
  if (first != FormPageTable.end()) SelectTab(first->number);
}

void TuiSetupApp::RunPass() {
  if (!CurrentPageHasActiveControl()) {
    ApplyFormPackageChanges();
    FollowFormChanges();
  }
  if (repaint_) {
    Paint();
    FlushScreen();
  }
  const TUI_ACTION action = source_.ReadAction();
  if (action.kind != TUI_ACTION::Kind::kNone) OnAction(action);
}

void TuiSetupApp::Paint() {
  repaint_ = false;
  TuiPageView* view = CurrentView();
  if (view == nullptr) return;
  if (const std::optional<EFI_QUESTION_ID> question = std::exchange(page_opened_, std::nullopt)) {
    view->Reload();
    if (*question != 0) view->FocusQuestion(*question);
  }
  view->Paint();
}

bool TuiSetupApp::OnAction(const TUI_ACTION& action) {
  ++dispatch_depth_;
  const bool taken = Dispatch(action);
  --dispatch_depth_;
  // A key that nothing takes may still have ended an edit.
  repaint_ |= taken || !action.IsTimer();
  return taken;
}

bool TuiSetupApp::Dispatch(const TUI_ACTION& action) {
  if (action.IsModifierKey()) return true;
  TuiPageView* view = CurrentView();
  if (view != nullptr && view->OnAction(action)) return true;
  if (CurrentPageHasActiveControl()) return false;

  if (action.IsKey() && action.Meaning() == KEY_ACTION::kEscape) {
    LeavePage();
    return true;
  }
  return std::ranges::any_of(shortcuts_,
                             [&](auto& shortcut) { return shortcut->OnAction(action); });
}

void TuiSetupApp::OpenPage(PageNumber page, EFI_QUESTION_ID question_id) {
  if (ViewOf(page) == nullptr) return;
  if (CurrentView() != nullptr) {
    history_.PushPageHistory(FormPageTable[CurrentFormPage], FormPageTable[page]);
  }
  CurrentFormPage = page;
  page_opened_ = question_id;
  repaint_ = true;
}

void TuiSetupApp::SelectTab(PageNumber page) {
  OpenPage(page);
  history_.Clear();
}

void TuiSetupApp::LeavePage() {
  TuiPageView* view = CurrentView();
  if (view == nullptr || FormPageTable[CurrentFormPage].parent == kRootPage) {
    if (EngineDiscardAndExit()) Exit();
    return;
  }
  const FORM_PAGE& page = FormPageTable[CurrentFormPage];
  if (ShowInconsistentError(page)) return;
  view->FocusFirstControl();
  const std::optional<PageNumber> previous = history_.FindPageInHistory(page);
  OpenPage(previous.value_or(page.parent));
  // Otherwise the next escape would lead back down to this page.
  if (!previous) history_.Clear();
}

void ShutDownTextSetupApp(bool in_use) {
  if (!TextSetupApp) return;
  if (in_use || TextSetupApp->busy()) {
    TextSetupApp->Exit();
  } else {
    TextSetupApp.reset();
    TextSetupActive = false;
  }
}

bool CurrentPageHasActiveControl() {
  const TuiPageView* view = TextSetupApp ? TextSetupApp->CurrentView() : nullptr;
  return view != nullptr && view->PageHasActiveControl();
}
