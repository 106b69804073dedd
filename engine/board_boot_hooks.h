// The board's steps on the engine's hooks. Each does nothing where the firmware lacks the protocol
// it needs.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/base.h"

// Power-on screen.
void SignalConsoleReadyGroup();
void CallPostKeyCallback();

// Around a boot.
void ClearLegacyRsdpCopy();
void HandOffFirmwareTables();
void CallBootEventHookBefore();
void StartOsLoaderFromFixedDisk();
void CallBootEventHookAfter();

// Setup.
void CallOsLoaderPolicy();
void InstallCsmPolicyNotify();
void IncrementUpdateCount();
void CheckSecureBootKeys();
void ReportTpmStatus();

// Validates a Secure Boot key database and counts its signatures; nothing when it is malformed.
std::optional<size_t> CheckSignatureList(std::span<const uint8_t> key);

struct ChipsetRegister83B0 {
  uint8_t memory_kind = 0;  // The low four bits.
  bool high_bit = false;
};
std::optional<ChipsetRegister83B0> ReadChipsetRegister83B0();
