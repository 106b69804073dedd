// The Advanced mode page: a menu bar with the top-level forms, the rows of one form at a time, the
// help line and the hardware monitor. GoToFormPage and the functions through which the forms engine
// reports its changes are declared in core/upcalls.h.
#pragma once

#include "app/forms/rows.h"
#include "app/items/item_tree.h"

// Once in a run, when the form database stands.
void BuildAdvancedModePage();
// Null until it is built.
ITEM_NODE* AdvancedModePage();
// Makes it the current page, on the form and the row where it was left. The first time, that is the
// start page of the boot flow, or else Main.
void ReturnToAdvancedModePage();

// Shows the form that holds the statement, under its own menu entry, with the focus on its row.
void GoToFormRow(RowKey row);
// Reads the lists of the form being shown again, and brings all trees in sight up to date.
void RefreshFormRows();
