// The engine's hook table, which a board edits in hook_table.cc.
#pragma once

// Hands the table to the hooks of the core. The engine does so when it starts.
void InstallEngineHookTable();
