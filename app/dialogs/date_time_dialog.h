// The dialog that sets the real-time clock.
#pragma once

#include "platform/uefi/base.h"

void OpenDateTimeDialog();

enum class TimeField { kYear, kMonth, kDay, kHour, kMinute, kSecond };

// Stores a typed number so that `time` stays a date and time that the clock accepts.
void StoreTimeField(EFI_TIME& time, TimeField field, int value);
