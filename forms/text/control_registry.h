// Which class shows which kind of control, and what becomes of the changes that it reports.
#pragma once

#include <memory>

#include "forms/text/control.h"

// An object that is bound to the record and notifies the application or the working cache. Null for
// a kind that no class shows, and for a record that the class refuses.
std::unique_ptr<TuiControl> CreateTextControl(const FORM_CONTROL& control);
