// The boot menus' choice and its launch. The entries that they offer are core/boot/menu.h.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

// The user's choice, which BootSelectedMenuEntry boots. 0 when nothing was chosen.
extern uint16_t SelectedBootMenuIndex;

// Lets the user set SelectedBootMenuIndex on the text screen.
void ShowTextBootMenu();

// Unless setup was requested, boots the selected entry and then each other enabled one.
void BootSelectedMenuEntry();
