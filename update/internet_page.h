// The update from the board maker's server, as a popup over the update utility.
#pragma once

// False when the user declines to have it switched on. Switching it on resets the machine.
bool EnsureNetworkStackEnabled();

void OpenInternetUpdatePage();
