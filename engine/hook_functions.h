// The engine's own small functions in the hook table.
#pragma once

#include <cstddef>

#include "platform/uefi/hii.h"

class VariableCache;
struct CONFIRM_PRESET;
struct FORMSET_ENTRY;

void EngineLoadedHook();
// Announces that the operating system may ask for setup, and takes such a request.
EFI_STATUS ApplyOsIndications();

void LoadDefaultsHook(const VariableCache& defaults, const CONFIRM_PRESET* ask);

// Lifts the board's menu pages to the top level and takes its helper pages off the list.
void AdjustBoardPages();

// The class and subclass of a package list's formset; null unless the form database holds it.
const FORMSET_ENTRY* GetFormsetClassByHandle(EFI_HII_HANDLE handle);

// Makes password-protected SATA drives lock again across the reset that follows setup. Returns
// the number of controllers visited.
size_t DisableDriveSettingsPreservation();
