// A DATE question: [weekday mm/dd/yyyy].
#pragma once

#include "forms/text/clock_field.h"

class TuiDateField : public TuiClockField {
 private:
  void Draw() override;
  std::u16string PartText(const EFI_TIME& time, size_t part) const override;
  EFI_TIME WithTypedPart(uint16_t number) const override;
  void Step(bool up) override;
};
