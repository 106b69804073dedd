// The Gregorian calendar.
#pragma once

constexpr bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Months count from 1.
constexpr int DaysInMonth(int year, int month) {
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

// 0 is Sunday. The result is a valid index even for a date that is none.
constexpr int DayOfWeek(int year, int month, int day) {
  // Counting the year from March puts the leap day last.
  if (month < 3) {
    month += 12;
    --year;
  }
  const int days = day + 13 * (month + 1) / 5 + year + year / 4 - year / 100 + year / 400 + 6;
  return (days % 7 + 7) % 7;
}
