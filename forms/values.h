// The value of one control: in the working cache, in its storage and in the real-time clock.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/form_database.h"

// The bytes that the control takes up in its variable; unlike IfrStorageWidth, of lists too.
size_t ControlStorageWidth(const FORM_CONTROL& control);
// As IfrStorageWidth, but 2 for a text and the number of containers for an ordered list.
size_t ControlValueWidth(const FORM_CONTROL& control);

// The value in the working cache. What the cache does not have reads as zeros.
std::vector<uint8_t> GetControlBytes(const FORM_CONTROL& control);
uint64_t GetControlNumber(const FORM_CONTROL& control);
std::u16string GetControlText(const FORM_CONTROL& control);

// Edits through SetVariableCacheValue, cut or zero-padded to the storage width.
EFI_STATUS SetControlBytes(const FORM_CONTROL& control, std::span<const uint8_t> value);
EFI_STATUS SetControlNumber(const FORM_CONTROL& control, uint64_t value);

// The same for a value that the user did not enter: one that is already cached is no change.
EFI_STATUS UpdateVariableCacheValue(VariableNumber number, size_t offset,
                                    std::span<const uint8_t> value);

// Reloads the control's bytes from its storage into the working cache. When they have not changed,
// an interactive control is asked for its value instead.
EFI_STATUS LoadControlValue(const FORM_CONTROL& control);

// Whether a date or a time shows the real-time clock, or lies in a variable. The wake-up time is
// neither.
bool IsClockControl(const FORM_CONTROL& control);
bool IsCachedDateTime(const FORM_CONTROL& control);
// From the clock, the wake-up time or the variable, of which only the control's fields are set.
EFI_STATUS GetControlDateTime(const FORM_CONTROL& control, EFI_TIME& time);
EFI_STATUS SetControlDateTime(const FORM_CONTROL& control, const EFI_TIME& time);

// A setup or drive password, which is encoded before it reaches the cache.
bool IsEnginePasswordControl(const FORM_CONTROL& control);
