// What the date and the time field share: three numbers, one of them selected, which plus and minus
// step and into which typed digits roll. They write their storage themselves and notify nobody.
#pragma once

#include "forms/text/control.h"

class TuiClockField : public TuiControl {
 public:
  bool SetFocused(bool focused) override;
  size_t MeasureHeight() override { return CountPromptLines(); }
  bool OnAction(const TUI_ACTION& action) override;

 protected:
  static constexpr size_t kParts = 3;

  virtual std::u16string PartText(const EFI_TIME& time, size_t part) const = 0;
  // The value to write when the selected part has been typed as this number.
  virtual EFI_TIME WithTypedPart(uint16_t number) const = 0;
  // Steps the selected part and writes the value.
  virtual void Step(bool up) = 0;

  EFI_TIME Read() const;
  bool Write(const EFI_TIME& time) const;
  // Draws the prompt, then "[", the lead, the parts between separators, and "]".
  void DrawParts(const EFI_TIME& time, std::u16string_view lead, char16_t separator) const;
  // The next or previous of the numbers from `first` to `last`, going round.
  static uint16_t StepRound(uint16_t number, bool up, uint16_t first, uint16_t last);

  size_t part_ = 0;

 private:
  KEY_ACTION MeaningOf(const TUI_ACTION& action) const;
  void BeginEdit();
  void CommitTyped();

  std::u16string typed_;  // The selected part, while editing.
};
