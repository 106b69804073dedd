// Engine variable numbers: the position of a variable in the setup data's variable list. The
// numbers below have a role in the engine, so every board's list has to follow them.
#pragma once

#include <cstdint>

using VariableNumber = uint32_t;

inline constexpr VariableNumber kVarSetup = 0;             // The board's settings.
inline constexpr VariableNumber kVarLanguage = 1;          // "PlatformLang".
inline constexpr VariableNumber kVarTimeout = 2;           // Seconds, 16 bits.
inline constexpr VariableNumber kVarUserDefaults = 3;      // A snapshot of the working cache.
inline constexpr VariableNumber kVarCallbackEntries = 4;   // Rows that drivers add to a page.
inline constexpr VariableNumber kVarPasswords = 5;         // PASSWORD_RECORD.
inline constexpr VariableNumber kVarHddSecurity = 6;       // HDD_SECURITY_RECORD.
inline constexpr VariableNumber kVarBootOrder = 7;         // "BootOrder".
inline constexpr VariableNumber kVarLegacyDevOrder = 8;    // "LegacyDevOrder".
inline constexpr VariableNumber kVarDeleteBootOption = 9;  // The selector that deletes one.
inline constexpr VariableNumber kVarAddBootOption = 10;
inline constexpr VariableNumber kVarBootOptionCount = 11;        // "BootManager".
inline constexpr VariableNumber kVarBootMenuCount = 12;          // "BootNowCount".
inline constexpr VariableNumber kVarLegacyGroupCount = 13;       // "LegacyDev".
inline constexpr VariableNumber kVarLanguageCodes = 14;          // "PlatformLangCodes".
inline constexpr VariableNumber kVarLegacyDeviceCount = 15;      // Devices of CurrentLegacyGroup.
inline constexpr VariableNumber kVarExitActions = 17;            // Marks the exit items.
inline constexpr VariableNumber kVarDynamicPageCount = 18;       // "DynamicPageCount".
inline constexpr VariableNumber kVarDriverHealthCount = 19;      // Drivers that report health.
inline constexpr VariableNumber kVarHealthControllerCount = 20;  // "DrvHealthCtrlCnt".
inline constexpr VariableNumber kVarDriverOptionCount = 22;      // "DriverManager".
inline constexpr VariableNumber kVarDriverOrder = 23;            // "DriverOrder".
inline constexpr VariableNumber kVarAddDriverOption = 24;
inline constexpr VariableNumber kVarDeleteDriverOption = 25;  // The selector that deletes one.

// The numbers from the first of these up to the second are plain UEFI variables of the board.
inline constexpr VariableNumber kFirstBoardDirectVariable = 47;
inline constexpr VariableNumber kReservedVariableCount = 55;

// The storage offset of a question that has no storage.
inline constexpr uint16_t kNoStorageOffset = 0xFFFF;
