// Page links that can only be settled once all formsets are in the database.
#pragma once

#include "core/form_database.h"

// Finds the destination of a link that names a formset or a device path, or takes it from its
// default. Leaves any other control as it is.
void ResolveCrossFormsetLink(const FORM_PAGE& page, FORM_CONTROL& link);

// Gives the root page a link to each page at the top of a formset or of the board's menu.
void LinkRootPage();
