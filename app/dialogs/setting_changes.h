// Which settings differ from those that setup was entered with, and the stored log of the last
// save.
#pragma once

#include <string>
#include <vector>

#include "core/form_database.h"

// Keeps the working cache as it is now, to compare with. With each build of the form database.
void TakeVariableCacheEntryCopy();

// Whether the page's settings appear in the review.
bool IsReviewedPage(const FORM_PAGE& page);
// An ordinary value that is stored.
bool IsPlainSetting(const FORM_CONTROL& control);
// The question's value in words, from its stored bytes. Empty for a kind that has no such text.
std::u16string GetControlValueText(const FORM_CONTROL& control, ByteSpan value);

// One line for each change: "Prompt [old]->[new]".
std::vector<std::u16string> CollectSettingChanges();

// The present date and time, as the first line of a list of settings.
std::u16string TimeStampLine();

// "BiosEventLog" holds the time of the last save that changed anything, then its lines.
EFI_STATUS WriteEventLog(const std::vector<std::u16string>& changes);
std::vector<std::u16string> ReadEventLog();

// The vendor GUID of the event log and of the favourites.
inline constexpr EFI_GUID kGuiVariableGuid = Guid("4034591C-48EA-4CDC-864F-E7CB61CFD0F2");
