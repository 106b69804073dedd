// Taking over the pages of the setup data, which saves parsing the board's own forms.
#pragma once

// Adds a page for each precompiled one: a live page when a package in FormHandleItems has its
// form, else a dead one. A package whose length is not the one that was compiled is parsed instead.
// Marks the items of both kinds as precompiled.
void TakeOverPrecompiledPages();
