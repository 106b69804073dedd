// Saving, discarding and loading defaults for all settings at once, and the ids of the exit items.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/variables/numbers.h"
#include "platform/uefi/base.h"

class VariableCache;
struct CONFIRM_PRESET;

inline constexpr EFI_GUID AFTER_DISCARD_EVENT = Guid("AD138458-C1BF-4D2A-A806-6DFDA004024F");
inline constexpr EFI_GUID DEFAULTS_LOADED_EVENT = Guid("855FBEB3-0535-4A69-9B6C-2A90E5739707");

// Where there is a question, it is asked in the text-mode confirm box, and No changes nothing.

// Writes the working cache to the stores. Returns EFI_ABORTED when a NO_SUBMIT_IF condition
// refuses the save: nothing is written then, and the user has been told why. Otherwise as
// WriteSetupVariables (core/boot/order.h).
EFI_STATUS SaveSetupVariables(std::vector<VariableNumber>* unsaved = nullptr);
// Reloads the working cache from the stores. EFI_ABORTED when the user declines.
EFI_STATUS EngineDiscardChanges(bool ask);
void EngineLoadDefaults(const VariableCache& defaults, const CONFIRM_PRESET* question = nullptr);
// False when the user declines, a check refuses or a changed variable cannot be written.
bool EngineSaveChanges(const CONFIRM_PRESET* question = nullptr);
// What to tell the user when these variables could not be saved: the forms they belong to.
std::u16string SaveFailureText(std::span<const VariableNumber> unsaved);
// These always ask. After true, the caller leaves setup.
bool EngineSaveAndExit();
bool EngineDiscardAndExit();

// The item index of an exit item in the board's forms.
enum class ExitAction : uint8_t {
  kSaveAndExit = 1,
  kExitWithoutSaving = 2,
  kSaveChanges = 3,
  kLoadPrevious = 4,
  kLoadDefaults = 5,
  kSaveUserDefaults = 6,
  kRestoreUserDefaults = 7,
  kReviewAndSave = 9,
  kResetWithoutSaving = 10,
  kUpdateFirmware = 0x27,
};
