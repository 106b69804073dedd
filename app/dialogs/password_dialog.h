// The popup in which the password of a question is set, changed or cleared.
#pragma once

#include "core/form_database.h"

void OpenPasswordDialog(const FORM_CONTROL& control);
