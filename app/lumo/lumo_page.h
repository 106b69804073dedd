// LUMO mode: the board at a glance, and the few settings that most users change.
#pragma once

struct ITEM_NODE;

// Null until it has been shown in this run.
ITEM_NODE* LumoModePage();
void ShowLumoModePage();
// Stores the page's settings and leaves for the Advanced mode page.
void ShowAdvancedModePage();

// Puts the dragged boot order into the cache, or forgets it. Nothing when there is none.
void StoreLumoBootOrder();
void DropLumoBootOrder();
// Puts the tuning profile and the boot order into the cache, before a save.
void StoreLumoSettings();
// Takes them from the cache again, after defaults or previous values were loaded.
void ReloadLumoSettings();
