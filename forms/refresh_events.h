// Controls that are refreshed when their driver signals an event group.
#pragma once

#include "core/form_database.h"

// Does nothing for a control that has its event already.
void AddRefreshEvent(const FORM_CONTROL& control);

// Those of one package list, or all.
void CloseRefreshEvents(EFI_HII_HANDLE handle = nullptr);

// Reloads the controls whose event has been signalled, and tells their drivers.
void RefreshSignalledControls();
