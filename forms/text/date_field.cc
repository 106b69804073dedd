#include "forms/text/date_field.h"

#include "core/hii_strings.h"
#include "core/number_text.h"
#include "forms/text/date_time_refresh.h"
#include "generated/strings.h"
#include "platform/calendar.h"
#include "platform/format.h"

namespace {

enum DatePart : size_t { kMonth, kDay, kYear };

constexpr uint16_t kLastMonth = 12;
constexpr uint16_t kLastDay = 31;
constexpr uint16_t kLastDayOfEveryMonth = 28;
constexpr uint16_t kLastYear = 9999;
constexpr size_t kYearDigits = 4;

constexpr EFI_STRING_ID kWeekdays[] = {STR_SUNDAY,   STR_MONDAY, STR_TUESDAY, STR_WEDNESDAY,
                                       STR_THURSDAY, STR_FRIDAY, STR_SATURDAY};

}  // namespace

void TuiDateField::Draw() {
  if (DateTimeMethodsRouted) return;
  const EFI_TIME date = Read();
  DrawParts(date, GetHiiString(kWeekdays[DayOfWeek(date.Year, date.Month, date.Day)]) + u' ', u'/');
}

std::u16string TuiDateField::PartText(const EFI_TIME& time, size_t part) const {
  if (part == kYear) return Format(u"%04d", time.Year).substr(0, kYearDigits);
  return FormatTwoDigits(part == kMonth ? time.Month : time.Day);
}

EFI_TIME TuiDateField::WithTypedPart(uint16_t number) const {
  EFI_TIME date = Read();
  if (part_ == kYear) {
    date.Year = number;
  } else {
    (part_ == kMonth ? date.Month : date.Day) = static_cast<uint8_t>(number);
  }
  return date;
}

// Only the clock knows which dates exist. When it refuses one, a step up tries the month's first
// day and a step down its last; a year that it refuses leaves the date as it was.
void TuiDateField::Step(bool up) {
  const EFI_TIME now = Read();
  EFI_TIME date = WithTypedPart(part_ == kMonth ? StepRound(now.Month, up, 1, kLastMonth)
                                : part_ == kDay ? StepRound(now.Day, up, 1, kLastDay)
                                                : StepRound(now.Year, up, 0, kLastYear));
  while (!Write(date) && date.Day > kLastDayOfEveryMonth) date.Day = up ? 1 : date.Day - 1;
}
