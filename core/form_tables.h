// The form database's tables. Only the form database (core/form_database.cc) and the forms engine
// that builds it (forms/) use them; the rest of the driver goes through core/form_database.h.
#pragma once

#include <deque>

#include "core/form_database.h"

extern std::deque<FORM_PAGE> FormPageTable;          // By page number.
extern std::deque<FORM_VARIABLE> FormVariableTable;  // By engine variable number.
extern std::deque<FORMSET_ENTRY> FormsetTable;
extern std::deque<FORM_CONTROL> FormControlPool;
