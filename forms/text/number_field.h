// A NUMERIC question, in decimal, signed decimal or hexadecimal.
#pragma once

#include "core/number_text.h"
#include "forms/text/entry_field.h"

class TuiNumberField : public TuiEntryField {
 public:
  EFI_STATUS Bind(const FORM_CONTROL& control) override;
  bool OnAction(const TUI_ACTION& action) override;

 private:
  // A number as the field counts it: in 64 bits, and a signed one moved up by 2^63. Every base is
  // then compared and stepped as unsigned.
  using Rank = uint64_t;

  bool IsSigned() const { return base_ == NumberBase::kSignedDecimal; }
  Rank RankOf(uint64_t stored) const;
  uint64_t NumberOf(Rank rank) const;
  bool NumberInRange(Rank rank) const { return rank >= minimum_ && rank <= maximum_; }
  // The cached value; for one that is out of range, the default, brought into the range.
  Rank ReadValue() const;
  void SetNumberText(Rank rank);
  // Nothing for a number that does not fit into 64 bits.
  std::optional<Rank> ParseText() const;

  void Draw() override;
  bool HandleNumberKey(const TUI_ACTION& action);
  bool IsDigitOfBase(char16_t character) const;
  bool StepNumber(bool up);
  void CommitText();
  void CommitNumber(Rank rank);

  NumberBase base_ = NumberBase::kDecimal;
  size_t storage_width_ = 0;
  Rank minimum_ = 0;
  Rank maximum_ = 0;
};
