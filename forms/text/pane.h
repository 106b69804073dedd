// A region of a text-mode page that holds a column of controls, with the focus and scrolling.
#pragma once

#include <memory>
#include <vector>

#include "forms/text/control.h"

enum class PaneKind { kControls, kTitle, kHelp, kKeyLegend, kTabs, kBottomLine };

struct PANE_LAYOUT_ENTRY {
  TextRect area;
  PaneKind kind;
  uint8_t foreground;
  uint8_t background;
};

class TuiPane : public TuiObject {
 public:
  TuiPane(const PANE_LAYOUT_ENTRY& layout, PageNumber page) : layout_(layout), page_(page) {}

  // Adds an object of the class that shows this kind of control; null when there is none.
  TuiControl* AddControl(const FORM_CONTROL& control);
  // Adds an object that keeps the place it was given.
  void AddObject(std::unique_ptr<TuiControl> object) { controls_.push_back(std::move(object)); }
  // The controls that are added next take over the focus and the scroll position.
  void RemoveControls() { controls_.clear(); }

  // Scrolls to the control. False, and no change, when it refuses the focus.
  bool FocusPaneControl(size_t index);
  bool FocusControl(const TuiControl* control);
  void FocusFirst();

  void Paint() override;
  bool OnAction(const TUI_ACTION& action) override;

  const PANE_LAYOUT_ENTRY& layout() const { return layout_; }
  const std::vector<std::unique_ptr<TuiControl>>& controls() const { return controls_; }
  TuiControl* FocusedControl() const;

 private:
  // Gives each control the height it needs now, and a hidden one none.
  void Measure();
  size_t RowsOf(size_t first, size_t end) const;
  // The end of the window that starts at `first`, and the start of the one that ends at `end`.
  size_t FitPaneControls(size_t first) const;
  size_t FitBackwards(size_t end) const;
  void KeepFocusValid();
  void ScrollToFocus();
  void PaintWindow();

  bool OnKey(const TUI_ACTION& action);
  void MoveFocus(bool down);
  void TurnPage(bool down);
  bool FocusFirstOf(size_t first, size_t end);
  void FocusLast();
  void DropFocus();

  const PANE_LAYOUT_ENTRY layout_;
  const PageNumber page_;
  std::vector<std::unique_ptr<TuiControl>> controls_;
  std::optional<size_t> focus_;
  size_t first_visible_ = 0;
};
