// Optional: a driver that draws the power-on popups and password prompts in place of the engine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/post_services.h"
#include "platform/uefi/services.h"

struct POST_UI_OVERRIDE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("113FD31A-BE8B-418B-B034-7EAFE5C60C99");

  // The engine data whose addresses the override is given.
  enum class Datum : uint32_t {
    kHiiHandle = 0,
    kLanguageList = 3,
    kGraphicsOutput = 4,
    kEngineState = 5,
    kQuietBoot = 6,
    kPowerOnFlags = 7,
    kBootDisabledMarker = 8,
    kDriverDisabledMarker = 9,
    kBootLogoTable = 12,
    kBootLogoTableKey = 13,
  };
  struct Language {
    const char* code;
    const char16_t* wide_code;
    const char16_t* name;
    EFI_STRING_ID name_id;
  };
  enum class Prompt : uint32_t { kBoot = 0, kSetup = 1 };

  decltype(POST_SERVICES_PROTOCOL::MessageBox) MessageBox;
  decltype(POST_SERVICES_PROTOCOL::ProgressStart) ProgressStart;
  decltype(POST_SERVICES_PROTOCOL::ProgressStep) ProgressStep;
  void* reserved_3;
  decltype(POST_SERVICES_PROTOCOL::InfoBox) InfoBox;
  decltype(POST_SERVICES_PROTOCOL::SelectFromList) SelectFromList;
  decltype(POST_SERVICES_PROTOCOL::MessageBoxWithOptions) MessageBoxWithOptions;
  decltype(POST_SERVICES_PROTOCOL::CallbackPopup) CallbackPopup;
  decltype(POST_SERVICES_PROTOCOL::TextEntryPopup) TextEntryPopup;
  // The buffer has room for max_length characters and a terminator.
  EFI_STATUS (*ReadPasswordLine)(char16_t* buffer, size_t max_length, size_t column, size_t row);
  void (*DrawPasswordBox)(EFI_STRING_ID title, size_t field_width, size_t* column, size_t* row);
  void (*ShowPasswordMessage)(size_t width, EFI_STRING_ID text, size_t column, size_t row,
                              bool wait);
  EFI_STATUS (*Initialize)(EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table);
  void* reserved_13;
  EFI_STATUS (*ExchangeData)(Datum datum, bool set, void* first, void* second);
  // Returns the access level reached, 0 when every attempt failed.
  uint32_t (*PromptPassword)(Prompt prompt, size_t* attempts, size_t reserved);
};
static_assert(offsetof(POST_UI_OVERRIDE_PROTOCOL, Initialize) == 12 * sizeof(void*));
static_assert(offsetof(POST_UI_OVERRIDE_PROTOCOL, PromptPassword) == 15 * sizeof(void*));
