// A TIME question: [hh:mm:ss].
#pragma once

#include "forms/text/clock_field.h"

class TuiTimeField : public TuiClockField {
 private:
  void Draw() override;
  std::u16string PartText(const EFI_TIME& time, size_t part) const override;
  EFI_TIME WithTypedPart(uint16_t number) const override;
  void Step(bool up) override;

  EFI_TIME shown_ = {};  // It stands still during an edit, and is what the edit commits.
};
