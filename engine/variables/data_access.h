// Publishes SETUP_DATA_ACCESS_PROTOCOL. Code of this driver calls core/variables/cache.h instead.
#pragma once

// Chained on HOOK_SETUP_ENTERED.
void InstallSetupDataAccessProtocol();
