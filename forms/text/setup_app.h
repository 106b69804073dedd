// The text-mode setup application: a view for each page of the form database, the function keys and
// the click zones. The driver itself never starts it; it always opens the graphical setup.
#pragma once

#include <memory>
#include <vector>

#include "forms/text/page_history.h"
#include "forms/text/page_view.h"
#include "forms/text/setup_calls.h"

class TuiSetupApp : public TuiObject {
 public:
  // Needs the form database, the working cache and SetTextColorsDefault. Starts on CurrentFormPage.
  explicit TuiSetupApp(const TextSetupCalls& calls);

  // One pass of a main loop: takes in changed forms, paints if need be, and handles one action.
  void RunPass();
  void Paint() override;
  bool OnAction(const TUI_ACTION& action) override;

  // A page without a view is not opened. A question id other than 0 gets the focus.
  void OpenPage(PageNumber page, EFI_QUESTION_ID question_id = 0);
  void SelectTab(PageNumber page);
  // Goes back; on a top-level page, asks whether to leave without saving.
  void LeavePage();
  void Exit() { exit_requested_ = true; }

  bool exit_requested() const { return exit_requested_; }
  // Null when the current page has none.
  TuiPageView* CurrentView() const { return ViewOf(CurrentFormPage); }
  // One of its objects is at work, and may have started anything.
  bool busy() const { return dispatch_depth_ != 0; }

 private:
  TuiPageView* ViewOf(PageNumber page) const;
  void FollowFormChanges();
  bool Dispatch(const TUI_ACTION& action);

  TuiActionSource source_;
  std::vector<std::unique_ptr<TuiPageView>> views_;    // By page number; null for a dead page.
  std::vector<std::unique_ptr<TuiObject>> shortcuts_;  // The key bindings, then the click zones.
  PageHistory history_;
  // The question to focus on a page that has just been opened. Its view is reloaded only once the
  // action is over, since the link that opened it may be one of its own controls.
  std::optional<EFI_QUESTION_ID> page_opened_;
  size_t dispatch_depth_ = 0;
  bool repaint_ = true;
  bool exit_requested_ = false;
};

// The application, while there is one.
extern std::unique_ptr<TuiSetupApp> TextSetupApp;

// Releases the application, if there is one. While an outer call may still be using it
// (`in_use`), it is only told to stop.
void ShutDownTextSetupApp(bool in_use);

// Whether the user is in the middle of an edit on the page that the application shows.
bool CurrentPageHasActiveControl();
