// The Advanced mode page: a menu bar with the top-level forms, the rows of one form at a time, the
// help line and the hardware monitor. The forms engine reports its changes to it through its front
// end (forms/front_end.h), which the graphical setup fills with the functions below.
#pragma once

#include "app/form_rows/rows.h"
#include "app/items/item_tree.h"
#include "platform/uefi/base.h"

struct FORM_CONTROL;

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

// Opens the parent page (EFI_UNSUPPORTED), or at the top level asks whether to quit (success).
EFI_STATUS GoBackOrConfirmExit();
void GoToFormPage(uint32_t page);

// Forms that come and go while setup runs.
void BuildFormRows(uint32_t first_page, uint32_t end_page);
// Points the menu tabs at the page records of a formset that was parsed again.
void RebindFormPages();
// The page is about to die: its menu tab, if it has one, must not be found again.
void DropFormTab(uint32_t page);
// The value of a control on the page being shown was reloaded because its driver asked for it.
void OnControlRefreshed(const FORM_CONTROL& control);
// Brings the page that is shown up to date with the forms. The main loop calls it when
// PageShowPending has been set.
void ShowPendingPage();
