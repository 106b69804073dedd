// The board's forms driver: its variables, its formset and the Config Access behind it. The forms
// themselves are in board/forms/.
#pragma once

#include <cstdint>

#include "platform/protocols/setup_data_access.h"
#include "platform/uefi/hii.h"

namespace board {

// Creates the variables that are missing, and publishes the default stores.
void InstallVariables();

// Null when the firmware has no HII database.
EFI_HII_HANDLE InstallForms();

// Fills in the texts about the firmware, the processor and the memory.
void DescribePlatform(EFI_HII_HANDLE package);

// Writes a sensor's reading into its question; does nothing for any other question.
void RefreshSensorText(EFI_HII_HANDLE package, EFI_QUESTION_ID question);

// Makes and checks the content of profile files.
ProfileResult HandleProfile(ProfileAction action, uint64_t* size, void** data);

}  // namespace board
