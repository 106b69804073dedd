#include "forms/text/time_field.h"

#include "core/number_text.h"

namespace {

constexpr struct {
  uint8_t EFI_TIME::*field;
  uint8_t last;
} kTimeParts[] = {{&EFI_TIME::Hour, 23}, {&EFI_TIME::Minute, 59}, {&EFI_TIME::Second, 59}};

}  // namespace

void TuiTimeField::Draw() {
  if (!editing_) shown_ = Read();
  DrawParts(shown_, u"", u':');
}

std::u16string TuiTimeField::PartText(const EFI_TIME& time, size_t part) const {
  return FormatTwoDigits(time.*kTimeParts[part].field);
}

EFI_TIME TuiTimeField::WithTypedPart(uint16_t number) const {
  // The date may have moved on while the user was typing.
  EFI_TIME time = Read();
  for (const auto& part : kTimeParts) time.*part.field = shown_.*part.field;
  time.*kTimeParts[part_].field = static_cast<uint8_t>(number);
  return time;
}

void TuiTimeField::Step(bool up) {
  shown_ = Read();
  uint8_t& number = shown_.*kTimeParts[part_].field;
  number = static_cast<uint8_t>(StepRound(number, up, 0, kTimeParts[part_].last));
  Write(shown_);
}
