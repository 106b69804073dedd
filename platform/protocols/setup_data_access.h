// What the setup offers to board drivers while it runs: its working copy of the settings and a few
// of its dialogs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/uefi/base.h"

// The title and body of a message box.
struct CONFIRM_PRESET {
  static constexpr uint64_t kEnginePackage = ~uint64_t{0};

  uint16_t reserved = 0;
  uint16_t title_id = 0;
  uint64_t hii_handle = kEnginePackage;  // The package list that holds both strings.
  uint16_t body_id = 0;
};
static_assert(sizeof(CONFIRM_PRESET) == 24);
static_assert(offsetof(CONFIRM_PRESET, body_id) == 16);

enum class ProfileAction : uint64_t {
  kLoad = 0,  // `size` and `data` hold a whole file, to be checked and applied.
  kSave = 1,  // The board sets `size` and `data`; the buffer stays the board's.
};

enum class ProfileResult : int64_t {
  kDone = 0,
  kDamaged = -1,
  kOtherPlatform = -2,
  kOtherCpuFamily = -3,
  kOtherControlVersion = -4,
};

// The board, not the setup, knows what a profile file holds.
using ProfileCallback = ProfileResult (*)(ProfileAction action, uint64_t* size, void** data);

struct SETUP_DATA_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("451175CF-377B-4BBC-B0C3-F592C4920871");
  // The named event that announces the protocol each time setup prepares its pages.
  static constexpr EFI_GUID kReadyEvent = Guid("56A12F31-1AE8-47E8-AB28-4AAF6BDAA834");
  static constexpr uint8_t kMessageBoxFailed = 255;

  struct CacheEntry {
    uint8_t* value;
    uint64_t size;
  };
  // The state of the moment: reloading the cache or parsing forms outdates it.
  struct Tables {
    const CacheEntry* working_cache;
    // A 32-bit count, as many 32-bit offsets from the table's start, then the 128-byte records.
    const void* variable_table;
  };

  EFI_STATUS (*SetupDataAccessInit)(Tables* tables);
  EFI_STATUS (*WriteEngineVariable)(uint32_t number, const void* value, size_t size);
  // Gives a pool buffer for the caller to free, or null.
  void* (*ReadEngineVariable)(uint32_t number, size_t* size);
  // Gives the button that was chosen.
  uint8_t (*ShowBoardMessageBox)(const CONFIRM_PRESET* message, uint8_t type);
  // Gives the working value itself, not a copy.
  EFI_STATUS(*FindCachedVariable)
  (const char16_t* name, const EFI_GUID* guid, void** value, size_t* size);
  uint64_t (*GetEditBoxActivity)();
  uint64_t (*ReturnZero)();
  EFI_STATUS(*ShowEditBoxDialog)
  (void* hii_handle, uint16_t label_id, uint16_t prompt_id, char16_t* text, size_t length);
  EFI_STATUS (*OpenUserProfile)(ProfileCallback callback);
  void (*LoadStandardDefaults)();
};
static_assert(offsetof(SETUP_DATA_ACCESS_PROTOCOL, FindCachedVariable) == 4 * sizeof(void*));
static_assert(offsetof(SETUP_DATA_ACCESS_PROTOCOL, LoadStandardDefaults) == 9 * sizeof(void*));
