// A framed, scrolling list of the options of an OPTION_LIST_SOURCE. Reports kActivate with the
// index of the chosen row, and kCancel for Escape or, with kReportOutsideRelease, a click
// elsewhere. With kLinesToRead it only shows lines: it is a focus stop only while some are out of
// sight, and its arrow keys scroll them and then go on to the neighbouring controls.
#pragma once

#include <limits>
#include <vector>

#include "toolkit/control/control.h"

class CListItemControl;
class CScrollArea;

class COptionListControl : public CControl {
 public:
  explicit COptionListControl(CView* parent);

  size_t RowCount() const { return rows_.size(); }
  CListItemControl* row(size_t index) const { return rows_[index]; }
  // The committed choice, and the row that the keys have moved to.
  size_t SelectedIndex() const { return selected_; }
  size_t FocusedIndex() const { return focused_; }
  // The height that shows a page of rows, or as many whole rows of it as `room` holds, but one at
  // least. The list takes it unless kFitRows is turned off.
  int PreferredHeight(int room = std::numeric_limits<int>::max()) const;
  // Highlights the committed choice and scrolls it into sight.
  void ShowSelection();
  // Takes the attributes kListTextColor to kRowBackgroundFocusedHover, and passes over others.
  void ApplyRowAttribute(const ITEM_PROPERTY& property);

  void ApplyAttributes(AttributeList attributes) override;
  void SetBoundValueSource(VALUE_SOURCE source) override;
  void BindData(BoundValue value) override;
  CView* GetContentView() override { return rows_view_; }
  // With kLinesToRead, granted only while some lines are out of sight.
  void SetViewFocusable(bool focusable) override;

  void OnClick(const PointerInput&) override {}
  void OnPointerUpElsewhere(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;

 private:
  void BuildRows(const OPTION_LIST_SOURCE& source);
  CListItemControl* AddRow();
  void BindRow(CListItemControl* row, std::u16string_view option) const;
  void SizeRow(CListItemControl* row) const;
  int Padding() const;

  void OnRowClick(size_t index);
  void Choose(size_t index);
  void Cancel();
  void Step(bool forward);
  void PageUp();
  void PageDown();
  void MoveTo(size_t index);
  void Highlight(size_t index, bool highlighted);
  void RevealFocusedRow();
  std::optional<ScrollEdge> EdgePassedBy(size_t index) const;
  bool OnReadingKey(KEY_ACTION action);
  void Reveal(size_t index, ScrollEdge edge);
  bool RowsOverflow() const;
  void UpdateFocusStop();

  CScrollArea* scroll_area_;
  CView* rows_view_;
  std::vector<CListItemControl*> rows_;
  // Where not 0, these win over the list's own colours.
  PerLook<gfx::Color> row_text_colors_;
  PerLook<gfx::Color> row_background_colors_;
  size_t selected_ = 0;
  size_t focused_ = 0;
  bool fit_rows_ = true;
  bool report_outside_release_ = false;
  bool lines_to_read_ = false;
  bool may_focus_;
};
