// Turning a form package into records of the form database.
#pragma once

#include "forms/build.h"

// Adds a page for each form. When the list's pages have just been removed, the forms take those
// pages back instead, and a form that had none is left out.
//
// EFI_ABORTED for a formset of a class that setup does not show, and for a driver-health formset,
// which gets its pages but no link.
EFI_STATUS ParseFormPackage(const FORM_HANDLE_ITEM& item);

// Whether the running SendForm was asked for this formset, and setup can show it.
bool IsRequestedFormset(IfrOpcode formset);
