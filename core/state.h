// What the engine is doing and what it has been asked to do. The volatile flags are also written
// by timer callbacks.
#pragma once

#include <cstdint>

#include "platform/protocols/post_services.h"

// The values of the BootFlow variable, each of which selects a row of the boot-flow table.
enum class BootFlow : uint32_t {
  kNormal = 0,
  kError = 1,
  kRecovery = 2,
  kFirmwareUi = 4,  // The operating system asked for setup.
  kNoSetup = 5,
  kBootMenu = 6,
  kOneOption = 7,  // Fast boot: a single option, started by the platform.
  kSecurity = 9,
  kStoredOption = 0xA,  // A boot hot key was pressed.
  kOemBadge = 0xB,
  kOemHotKey = 0x1005,
  kFirmwareUpdate = 0xA001,
  kFirmwareUpdateResume = 0xA002,
};

inline ENGINE_STATE EngineState = ENGINE_STATE::kLoaded;

// Holds the engine in a state until the end of the scope.
class ScopedEngineState {
 public:
  explicit ScopedEngineState(ENGINE_STATE state) : previous_(EngineState) { EngineState = state; }
  ScopedEngineState(const ScopedEngineState&) = delete;
  ScopedEngineState& operator=(const ScopedEngineState&) = delete;
  ~ScopedEngineState() { EngineState = previous_; }

 private:
  ENGINE_STATE previous_;
};

// Requests from the power-on hot keys to the boot flow.
inline volatile bool SetupEntryRequested = false;
inline volatile BootFlow PendingBootFlow = BootFlow::kNormal;

// The boot flow's row forbids booting: setup is entered again whenever it is left.
inline bool StayInSetupFlag = false;
// Index in the page table of the page that setup opens first; 0 for none.
inline uint32_t SetupStartPage = 0;

inline bool GraphicalSetupActive = false;
// A text-mode setup application has been made and not yet shut down.
inline bool TextSetupActive = false;
// This run of setup has built the form database and the caches.
inline bool FirstEntryDoneFlag = false;

inline bool SettingsChangedFlag = false;  // A cache write changed a setting.
inline bool SettingsSavedFlag = false;    // Settings were written since setup was entered.
inline bool ResetPendingFlag = false;     // The machine resets when setup is left.
