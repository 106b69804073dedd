// The languages that the platform offers.
#pragma once

#include <string>
#include <vector>

#include "platform/pool.h"
#include "platform/uefi/base.h"

struct LANGUAGE_ENTRY {
  std::string code;  // Such as "en-US".
  std::u16string wide_code;
  std::u16string name;   // In the language itself.
  uint16_t name_id = 0;  // An engine string that gives `name` whatever the current language is.
};

extern std::vector<LANGUAGE_ENTRY> Languages;

// The stored language when the defaults were built, for discarding to put back.
extern Buffer SetupEntryLanguage;

// Rebuilds the list from "PlatformLangCodes"; failing that it holds "PlatformLang", or English.
void InitLanguageList();

// Makes the language of the working cache the one that strings are fetched in.
void FollowCachedLanguage();
