// A one-of question or a check box. Plus and minus step through the choices, and select lists them.
#pragma once

#include <memory>
#include <vector>

#include "forms/ifr_readers.h"
#include "forms/text/control.h"
#include "forms/text/list_popup.h"

class TuiChoiceBox : public TuiControl {
 public:
  size_t MeasureHeight() override;
  void Paint() override;
  bool OnAction(const TUI_ACTION& action) override;

 protected:
  // Conditions may have hidden or revealed options since the last time.
  void CollectChoices();
  std::u16string ChoiceText(size_t index) const;
  // In brackets; on a single row it is shortened inside them.
  void DrawChoice(TextRect area, size_t index) const;
  void OpenList();
  void CloseList();

  // These get what is no timer action, when the control is focused and may be changed.
  virtual bool HandleChoiceKey(const TUI_ACTION& action);
  virtual bool HandleListAction(const TUI_ACTION& action);

  std::vector<ControlChoice> choices_;
  size_t selected_ = 0;
  std::unique_ptr<TuiListPopup> list_;  // While it is open.

 private:
  void Draw() override;
  std::optional<size_t> FindChoiceIndex(uint64_t value) const;
  void SyncChoiceIndex();
  void Step(bool forwards);
  void CommitChoice(size_t index);
  void MoveOrderEntry(bool up);

  EFI_HII_HANDLE choice_package_ = nullptr;
};
