// One page of the text-mode setup: title, tabs, controls, help, key legend and bottom line.
#pragma once

#include <vector>

#include "forms/text/pane.h"
#include "forms/text/text_block.h"

class TuiPageView : public TuiObject {
 public:
  explicit TuiPageView(const FORM_PAGE& page);

  // Makes the controls and the tabs anew, as the lists behind them may have changed.
  void Reload();
  // False once the page's driver has replaced its forms.
  bool IsUpToDate() const;

  void Paint() override;
  bool OnAction(const TUI_ACTION& action) override;

  void FocusFirstControl() { Pane(PaneKind::kControls).FocusFirst(); }
  void FocusQuestion(EFI_QUESTION_ID question_id);
  // Null when no control of the page has the focus.
  TuiControl* FocusedControl() const { return Pane(PaneKind::kControls).FocusedControl(); }
  bool PageHasActiveControl() const;
  TuiControl* FindControlOnPage(FORM_CTL_KIND kind, EFI_HII_HANDLE handle,
                                EFI_QUESTION_ID question_id) const;

 private:
  TuiPane& Pane(PaneKind kind) const { return *panes_[static_cast<size_t>(kind)]; }
  TuiTextBlock& CreateTextPane(PaneKind kind, EFI_STRING_ID text, TextAlignment alignment);
  void LoadPaneFromPage();
  std::u16string Title() const;
  std::u16string Help() const;

  const FORM_PAGE& page_;
  std::vector<FORM_CONTROL> loaded_;             // The page's controls as of the last Reload.
  std::vector<std::unique_ptr<TuiPane>> panes_;  // By kind.
  TuiTextBlock* title_ = nullptr;
  TuiTextBlock* help_ = nullptr;
};
